#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTimer;

namespace tavora {

class PlayerSession;
struct Favourite;

// Marks a favourite of the film being played while it plays: the start is where the film was
// when the dialog was shown, or what the user types into its boxes; the end follows the film,
// is set by the user (the film shows it), or equals the start. It is stored earlier time first.
// Created once, shown without waiting and kept on top; it closes when the film closes. A
// right-button press with Ctrl and Alt on "起始位置:" adds the favourite to the program's built-in
// ones instead.
class TfrmAddFavorites : public QDialog {
    Q_OBJECT
public:
    static constexpr int TimerInterval = 1000;

    TfrmAddFavorites(PlayerSession& session, QWidget* parent = nullptr);

    double Start() const { return start_; }
    double End() const { return end_; }

    void Timer1Timer();
    void btnOkClick();
    void AddToIniFile();

    QLabel* lblFrom;
    QSpinBox* sedFromH;
    QSpinBox* sedFromM;
    QSpinBox* sedFromS;
    QSpinBox* sedToH;
    QSpinBox* sedToM;
    QSpinBox* sedToS;
    QRadioButton* rbnAuto;
    QRadioButton* rbnManual;
    QRadioButton* rbnNo;
    QLineEdit* txtDescript;
    QPushButton* btnOk;
    QPushButton* BitBtn2;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateControls();
    void ShowTime(double time, QSpinBox* hours, QSpinBox* minutes, QSpinBox* seconds) const;
    void EndBoxChanged();
    // The user typed another start: it holds instead of the film's position.
    void StartBoxChanged();
    Favourite Current() const;
    // The message of a failed write to the built-in favourites file, with the reason when its
    // folder cannot be written.
    static QString IniFailure(const QString& iniFileName);

    PlayerSession& session_;
    double start_ = 0;
    double end_ = 0;
};

} // namespace tavora
