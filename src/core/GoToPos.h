#pragma once

#include <QDialog>
#include <QString>
#include <optional>

class QPushButton;
class QSpinBox;

namespace tavora {

class PlayerSession;

// Where the go-to dialog seeks for the texts of its hours, minutes and seconds boxes: a text that
// is not a number counts as the box's lowest value (0), a number beyond a box's range as its end.
// Nothing when the time lies beyond the film's duration.
std::optional<double> GoToTarget(const QString& hours, const QString& minutes,
                                 const QString& seconds, double duration);

// Jumps to the time typed, at every change of a box; showing it never seeks. In the classroom it
// is created once, shown without waiting and closed when the film closes.
class TfrmGoTo : public QDialog {
    Q_OBJECT
public:
    static constexpr int MaxHours = 2; // the latest time reachable is 2:59:59

    TfrmGoTo(PlayerSession& session, QWidget* parent = nullptr);

    QSpinBox* sedH;
    QSpinBox* sedM;
    QSpinBox* sedS;
    QPushButton* BitBtn1;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BoxChange();

    PlayerSession& session_;
};

} // namespace tavora
