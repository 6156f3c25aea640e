#pragma once

#include <csignal>
#include <sys/resource.h>

namespace tavora::test {

// While it lives, no file of this process or the programs it starts grows past `bytes`: a write
// stops part way and the next one fails with "File too large", as writes do on a disk that fills
// up. The signal such a write would raise is ignored (programs started meanwhile inherit both).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) : handler_(std::signal(SIGXFSZ, SIG_IGN)) {
        getrlimit(RLIMIT_FSIZE, &before_);
        rlimit limited = before_;
        limited.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limited);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &before_);
        std::signal(SIGXFSZ, handler_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    void (*handler_)(int);
    rlimit before_{};
};

} // namespace tavora::test
