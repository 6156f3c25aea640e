#pragma once

#include "study/TextMeasurer.h"
#include "study/TextRun.h"

#include <QByteArray>
#include <QList>
#include <QPixmap>
#include <QWidget>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace tavora {

enum mlfd_mode {
    fdm_AutoRefresh = 0x1, // every change (text, scroll, bitmap) repaints at once
    fdm_Wrap = 0x2,        // SetText wraps lines at the field's width
    fdm_BackDraw = 0x4,    // paint through an off-screen pixmap, copied in one step
    fdm_TileBmp = 0x8,     // tile the own Bitmap when it is smaller than the field
};
Q_DECLARE_FLAGS(FD_mode, mlfd_mode)
Q_DECLARE_OPERATORS_FOR_FLAGS(FD_mode)

// Multi-line display of Big5 text: lines laid out as runs, optional word wrap, pixel scrolling,
// a background picture (own, tiled, or the parent's), and character hit-testing.
//
// The field's Font is the widget font; its colour is the palette's WindowText. The line height is
// the font's pixel size (QFontInfo::pixelSize, the em height whether the font was set in pixels or
// points); lines are that far apart, without extra spacing. Where nothing is painted (no
// background), the parent shows through. The field is at most 2048 x 2048 pixels.
class TMLField : public QWidget {
    Q_OBJECT
public:
    // Builds a measurer for a font; replaceable so that layout can be driven by known widths.
    using MeasurerFactory = std::function<std::unique_ptr<TextMeasurer>(const QFont&)>;
    // Shows a message to the user.
    using MessageReporter = std::function<void(const QString&)>;

    explicit TMLField(QWidget* parent = nullptr);
    ~TMLField() override;

    FD_mode Mode() const { return mode_; }
    void SetMode(FD_mode mode) { mode_ = mode; }

    // Copies the picture; an empty picture removes it. Calls Changed.
    const QPixmap& Bitmap() const { return bitmap_; }
    void SetBitmap(const QPixmap& bitmap);

    // The parent's background picture, not owned: the field paints the part under itself from it.
    const QPixmap* SharedBackground() const { return sharedBackground_; }
    void SetSharedBackground(const QPixmap* background) { sharedBackground_ = background; }

    // Pixel offsets added to every run's box when drawing, subtracted from points when hit-testing.
    // Setting a different value calls Changed.
    int VScroll() const { return vScroll_; }
    void SetVScroll(int offset);
    int HScroll() const { return hScroll_; }
    void SetHScroll(int offset);

    QColor FontColor() const;
    void SetFontColor(const QColor& color);
    int LineHeight() const;

    // A measurer for the font as this field measures (the field's own Font for layout).
    std::unique_ptr<TextMeasurer> Measurer(const QFont& font) const;
    void SetMeasurerFactory(MeasurerFactory factory);
    void SetMessageReporter(MessageReporter reporter);

    // Replaces the content with a copy of the text laid out from the top, wrapped with fdm_Wrap;
    // the text ends at its first zero byte. Calls Changed.
    void SetText(const QByteArray& text);
    // SetText of the lines, each followed by CR LF.
    void SetLines(const QList<QByteArray>& lines);
    // Appends a copy of the text one line below the last run's top (at 0 without runs): with wrap
    // every line is wrapped, without it the whole text is one run. Does not repaint.
    void AddText(const QByteArray& text, bool wrap);

    // For companions that build the runs themselves. The text is not copied: the companion keeps
    // it alive until the field is cleared or refilled. measurer measures with the field's Font.
    // AddLine adds one run at (0, y) for a non-empty text; y always advances by lineHeight.
    void AddLine(const TextMeasurer& measurer, int& y, std::string_view text, int lineHeight);
    // Splits the text at CR LF and wraps each line at the field's width, advancing y.
    void AddWrappedLines(const TextMeasurer& measurer, int& y, std::string_view text,
                         int lineHeight);

    // Drops the text, the runs, their own fonts and marks. Does not repaint.
    void Clear();
    void Reserve(int runCount);

    // Runs in reading order. Companions may change the box, Color, Tag and Font of runs they added.
    std::span<TextRun> Runs() { return runs_; }
    std::span<const TextRun> Runs() const { return runs_; }
    int RunCount() const { return static_cast<int>(runs_.size()); }

    // Stretches of runs drawn in their own colour or underlined, the glyphs where they are without
    // marks. Replaced whole; Clear drops them. Does not repaint.
    void SetMarks(std::vector<RunMark> marks);
    std::span<const RunMark> Marks() const { return marks_; }

    // Moves the run right to centre it in the field's width; never moves it left.
    void CenterRun(int index);

    // The run and character under a point in the field's client pixels. When the run cannot be
    // measured, reports "Get text size error!" and gives offset 0.
    std::optional<RunHit> HitTest(int x, int y) const;

    // Draws one run at once over what the field shows, with its own font and colour (or the
    // field's font and the run's Color), at its box shifted by the scroll offsets. The drawing
    // lasts until the field is next repainted; a hidden field draws nothing.
    void DrawRun(const TextRun& run);

    // Repaints now when Mode holds fdm_AutoRefresh.
    void Changed();

signals:
    void OnClick();
    void OnDblClick();
    void OnMouseDown(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseMove(Qt::KeyboardModifiers modifiers, int x, int y);
    void OnMouseUp(Qt::MouseButton button, Qt::KeyboardModifiers modifiers, int x, int y);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    const char* Store(const QByteArray& text);
    int NextLineTop() const;
    void LayOut(const TextMeasurer& measurer, int& y, std::string_view text, int lineHeight,
                bool wrap);
    void PaintBackground(QPainter& painter) const;
    void PaintRuns(QPainter& painter) const;
    void PaintRun(QPainter& painter, const TextRun& run, std::span<const RunMark> marks = {}) const;
    QRect MarkBand(const TextRun& run, const RunMark& mark) const;

    FD_mode mode_ = FD_mode(fdm_AutoRefresh) | fdm_Wrap;
    QPixmap bitmap_;
    const QPixmap* sharedBackground_ = nullptr;
    int vScroll_ = 0;
    int hScroll_ = 0;
    // Each stored text is a block of its own, never changed, so run texts stay where they are.
    std::deque<QByteArray> store_;
    std::vector<TextRun> runs_;
    std::vector<RunMark> marks_; // in run order
    std::optional<TextRun> drawnRun_;
    MeasurerFactory measurerFactory_;
    MessageReporter messageReporter_;
    bool leftPressed_ = false;
};

} // namespace tavora
