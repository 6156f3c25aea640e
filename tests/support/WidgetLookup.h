#pragma once

// Windows keep their controls private; tests reach them by object name, as a user reaches them
// by sight.

#include <QObject>
#include <QString>
#include <stdexcept>

namespace tavora::test {

// The child of that name and type anywhere under the root; a test that names a control the
// window does not have fails there, naming it.
template <typename T> T* Child(const QObject* root, const QString& name) {
    T* found = root->findChild<T*>(name);
    if (!found)
        throw std::logic_error("no " + std::string(T::staticMetaObject.className()) + " named " +
                               name.toStdString() + " in " + root->objectName().toStdString());
    return found;
}

} // namespace tavora::test
