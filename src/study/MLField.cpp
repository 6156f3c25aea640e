/*
 * Keeps Big5 text as runs, each with a box and a pointer to its bytes, and paints them or finds
 * the character under a point. Text given by SetText or AddText goes through Store, which owns the
 * bytes, and then through RunLayout, which adds runs to runs_. Run boxes are kept unscrolled:
 * painting adds the scroll offsets and HitTest subtracts them. Marks name runs by index and go
 * away with the text, so they are set after it.
 */
#include "study/MLField.h"

#include "platform/Big5.h"
#include "study/FontMeasurer.h"
#include "study/RunLayout.h"
#include "study/Tokenizer.h"

#include <QApplication>
#include <QFontInfo>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cstdlib>

namespace tavora {
namespace {

constexpr int kMaxSide = 2048;

std::unique_ptr<TextMeasurer> MakeFontMeasurer(const QFont& font) {
    return std::make_unique<FontMeasurer>(font);
}

// A run is a pointer and a length into a longer text, so the length has to go along.
QString RunString(const TextRun& run) {
    return Big5ToUnicode(QByteArray(run.Text, run.Len));
}

} // namespace

TMLField::TMLField(QWidget* parent)
    : QWidget(parent), measurerFactory_(MakeFontMeasurer),
      messageReporter_([this](const QString& message) {
          // window() is asked when the message appears, so the box belongs to the window the field
          // is in by then.
          QMessageBox::information(window(), QApplication::applicationName(), message);
      }) {
    // Nothing behind the text is filled, so the parent shows through where no background is set.
    setAutoFillBackground(false);
    setMaximumSize(kMaxSide, kMaxSide);
    resize(100, 100);
}

TMLField::~TMLField() = default;

void TMLField::SetBitmap(const QPixmap& bitmap) {
    bitmap_ = bitmap.copy();
    Changed();
}

void TMLField::SetVScroll(int offset) {
    if (offset == vScroll_)
        return;
    // The runs stay as they are. With an offset of -30, a run whose Top is 40 is drawn at 10, and
    // a click at y 10 is looked up at 40.
    vScroll_ = offset;
    Changed();
}

void TMLField::SetHScroll(int offset) {
    if (offset == hScroll_)
        return;
    hScroll_ = offset;
    Changed();
}

QColor TMLField::FontColor() const {
    return palette().color(QPalette::WindowText);
}

// The colour is handed to RunLayout when text is laid out, and PaintRun takes it from the run.
// Text already laid out therefore keeps its colour until it is set again.
void TMLField::SetFontColor(const QColor& color) {
    QPalette colors = palette();
    colors.setColor(QPalette::WindowText, color);
    setPalette(colors);
}

int TMLField::LineHeight() const {
    return std::abs(QFontInfo(font()).pixelSize());
}

std::unique_ptr<TextMeasurer> TMLField::Measurer(const QFont& font) const {
    return measurerFactory_(font);
}

void TMLField::SetMeasurerFactory(MeasurerFactory factory) {
    measurerFactory_ = std::move(factory);
}

void TMLField::SetMessageReporter(MessageReporter reporter) {
    messageReporter_ = std::move(reporter);
}

void TMLField::SetText(const QByteArray& text) {
    Clear();
    const qsizetype end = text.indexOf('\0');
    const QByteArray whole = end < 0 ? text : text.left(end);
    if (!whole.isEmpty()) {
        int y = 0;
        // The runs keep pointers into what they are laid out from, so the view is made on the
        // stored copy and not on the local array, which ends with this call.
        LayOut(*Measurer(font()), y, std::string_view(Store(whole), whole.size()), LineHeight(),
               mode_.testFlag(fdm_Wrap));
    }
    Changed();
}

// An empty list empties the field. A zero byte inside one line also drops the lines after it,
// because SetText cuts the joined text there.
void TMLField::SetLines(const QList<QByteArray>& lines) {
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + "\r\n";
    SetText(text);
}

void TMLField::AddText(const QByteArray& text, bool wrap) {
    const std::string_view stored(Store(text), text.size());
    const int lineHeight = LineHeight();
    // The position is read back from the runs rather than remembered, so an added text that makes
    // no run leaves no gap before the next one.
    int y = NextLineTop();
    const std::unique_ptr<TextMeasurer> measurer = Measurer(font());
    if (wrap)
        LayOut(*measurer, y, stored, lineHeight, true);
    else
        AddLine(*measurer, y, stored.substr(0, stored.find('\0')), lineHeight);
}

void TMLField::AddLine(const TextMeasurer& measurer, int& y, std::string_view text,
                       int lineHeight) {
    RunLayout(runs_, measurer, width(), FontColor()).AddLine(y, text, lineHeight);
}

void TMLField::AddWrappedLines(const TextMeasurer& measurer, int& y, std::string_view text,
                               int lineHeight) {
    LayOut(measurer, y, text, lineHeight, true);
}

void TMLField::Clear() {
    runs_.clear();
    // Gives the reserved room back too, so a Reserve made before SetText is lost.
    runs_.shrink_to_fit();
    store_.clear();
    marks_.clear();
}

void TMLField::SetMarks(std::vector<RunMark> marks) {
    // PaintRuns goes through runs and marks together, forwards only, and would miss marks out of
    // run order. The stable sort keeps marks of one run as given, so where two overlap the later
    // one is painted on top.
    std::stable_sort(marks.begin(), marks.end(),
                     [](const RunMark& a, const RunMark& b) { return a.Run < b.Run; });
    marks_ = std::move(marks);
}

void TMLField::Reserve(int runCount) {
    // A negative count would turn into a huge unsigned size and make reserve throw.
    if (runCount > 0)
        runs_.reserve(runCount);
}

void TMLField::CenterRun(int index) {
    if (index < 0 || index >= RunCount())
        return;
    TextRun& run = runs_[index];
    // Reckoned for a run that starts at Left 0, where AddLine puts it. In a field 300 wide, a run
    // from 0 to 100 moves to 100 to 200.
    const int shift = (width() - (run.Right - run.Left)) / 2;
    if (shift > 0) {
        run.Left += shift;
        run.Right += shift;
    }
}

// Finds the first run whose box holds the point, edges included, then measures ever longer
// beginnings of its text until one reaches past the point. With beginnings 10, 18 and 26 wide, a
// point 12 into the run falls on the second character. If none reaches past it, Length stays 0.
std::optional<RunHit> TMLField::HitTest(int x, int y) const {
    const int px = x - hScroll_;
    const int py = y - vScroll_;
    const auto under = std::find_if(runs_.begin(), runs_.end(), [&](const TextRun& run) {
        return run.Left <= px && px <= run.Right && run.Top <= py && py <= run.Bottom;
    });
    if (under == runs_.end())
        return std::nullopt;
    RunHit hit{*under, 0, 0};
    // Measured with the font PaintRun draws the run with, or the characters would not be found
    // where they are seen.
    const std::unique_ptr<TextMeasurer> measurer =
        Measurer(under->Font ? under->Font->Font : font());
    const std::string_view text(under->Text, under->Len);
    const int dx = px - under->Left;
    int before = 0;
    for (int at = 0; at < under->Len;) {
        const int length = CharLength(text, at);
        int after = 0;
        if (!measurer->Measure(under->Text, at + length, &after)) {
            messageReporter_(QStringLiteral("Get text size error!"));
            break;
        }
        if (before <= dx && dx < after) {
            hit.Offset = at;
            hit.Length = length;
            break;
        }
        before = after;
        at += length;
    }
    return hit;
}

void TMLField::DrawRun(const TextRun& run) {
    if (!isVisible())
        return;
    // Widgets paint only from their paint event: the run is drawn over a repaint of its box.
    drawnRun_ = run;
    // repaint() paints before it returns, so drawnRun_ is needed just for this call; a deferred
    // update() would find it already reset. The right and bottom edges belong to the box, hence
    // the added 1.
    repaint(QRect(run.Left + hScroll_, run.Top + vScroll_, run.Right - run.Left + 1,
                  run.Bottom - run.Top + 1));
    drawnRun_.reset();
}

void TMLField::Changed() {
    if (mode_.testFlag(fdm_AutoRefresh))
        repaint();
}

void TMLField::paintEvent(QPaintEvent*) {
    if (runs_.empty() && bitmap_.isNull() && sharedBackground_ == nullptr)
        return;
    QPainter screen(this);
    if (!mode_.testFlag(fdm_BackDraw)) {
        PaintBackground(screen);
        PaintRuns(screen);
        return;
    }
    // Sized in device pixels: a field of 100 x 50 at a ratio of 2 gets 200 x 100, while the
    // painter still counts in field pixels.
    QPixmap offscreen(size() * devicePixelRatio());
    offscreen.setDevicePixelRatio(devicePixelRatio());
    offscreen.fill(Qt::transparent);
    {
        // This painter has to end before its pixmap is drawn on the screen, hence the block.
        QPainter painter(&offscreen);
        PaintBackground(painter);
        PaintRuns(painter);
    }
    screen.drawPixmap(0, 0, offscreen);
}

void TMLField::PaintBackground(QPainter& painter) const {
    if (sharedBackground_ != nullptr) {
        // Takes the part of the parent's picture that lies under the field: a field at (30, 40)
        // starts with the picture's pixel (30, 40).
        painter.drawPixmap(QPoint(0, 0), *sharedBackground_, QRect(pos(), size()));
        return;
    }
    if (bitmap_.isNull())
        return;
    // A picture of 65 x 33 gives tiles of 64 x 32. A side of 0 would keep the loops below from
    // ever advancing, so such a picture is drawn once.
    const QSize tile = bitmap_.size() - QSize(1, 1);
    const bool covers = bitmap_.width() >= width() && bitmap_.height() >= height();
    // A picture of one pixel row or column has nothing left to tile with.
    if (!mode_.testFlag(fdm_TileBmp) || covers || tile.isEmpty()) {
        painter.drawPixmap(0, 0, bitmap_);
        return;
    }
    // Tiles leave out the picture's first row and column.
    for (int top = 0; top < height(); top += tile.height())
        for (int left = 0; left < width(); left += tile.width())
            painter.drawPixmap(QPoint(left, top), bitmap_, QRect(QPoint(1, 1), tile));
}

void TMLField::PaintRuns(QPainter& painter) const {
    auto marks = marks_.cbegin();
    for (int index = 0; index < RunCount(); ++index) {
        const TextRun& run = runs_[index];
        // Runs come in reading order, so once one starts below the field the rest need no look.
        if (run.Top + vScroll_ > height())
            break;
        marks = std::find_if(marks, marks_.cend(),
                             [index](const RunMark& mark) { return mark.Run >= index; });
        const auto marksEnd = std::find_if(
            marks, marks_.cend(), [index](const RunMark& mark) { return mark.Run > index; });
        // A run scrolled out above is not painted, yet the marks still move past its own.
        if (run.Bottom + vScroll_ >= 0)
            PaintRun(painter, run, std::span(marks, marksEnd));
        marks = marksEnd;
    }
    if (drawnRun_)
        PaintRun(painter, *drawnRun_);
}

// Coloured marks draw the whole run again, clipped to their stretch, so that every glyph lies
// exactly where the unmarked run puts it.
void TMLField::PaintRun(QPainter& painter, const TextRun& run,
                        std::span<const RunMark> marks) const {
    const QFont& runFont = run.Font ? run.Font->Font : font();
    if (painter.font() != runFont)
        painter.setFont(runFont);
    const QColor color = run.Font ? run.Font->Color : run.Color;
    const QFontMetrics metrics = painter.fontMetrics();
    // drawText places the baseline, so the ascent is added to the run's top.
    const QPoint origin(run.Left + hScroll_, run.Top + vScroll_ + metrics.ascent());
    const QString text = RunString(run);
    const bool coloured = std::any_of(marks.begin(), marks.end(),
                                      [](const RunMark& mark) { return mark.Color.isValid(); });
    if (coloured) {
        // The stretches of coloured marks are cut out of the plain drawing, or its smoothed edges
        // would show around the coloured glyphs.
        QRegion plain(rect());
        for (const RunMark& mark : marks)
            if (mark.Color.isValid())
                plain -= MarkBand(run, mark);
        painter.setClipRegion(plain);
    }
    painter.setPen(color);
    painter.drawText(origin, text);
    for (const RunMark& mark : marks) {
        if (!mark.Color.isValid())
            continue;
        painter.setClipRect(MarkBand(run, mark));
        painter.setPen(mark.Color);
        painter.drawText(origin, text);
    }
    // The underlines below and the next run share this painter and must not be clipped.
    if (coloured)
        painter.setClipping(false);
    for (const RunMark& mark : marks) {
        if (!mark.Underline)
            continue;
        const QRect band = MarkBand(run, mark);
        painter.fillRect(band.left(), origin.y() + metrics.underlinePos(), band.width(),
                         std::max(1, metrics.lineWidth()),
                         mark.Color.isValid() ? mark.Color : color);
    }
}

QRect TMLField::MarkBand(const TextRun& run, const RunMark& mark) const {
    // Mark edges count from the run's left: a run at 20 scrolled by -5 with a mark from 10 to 30
    // gives a band at 25, 20 wide. It spans the field's height, so glyphs reaching out of the
    // run's box are not cut.
    return QRect(run.Left + hScroll_ + mark.Left, 0, mark.Right - mark.Left, height());
}

void TMLField::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        leftPressed_ = true;
    const QPoint at = event->position().toPoint();
    emit OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

// The second press of a double click is no start of a click.
void TMLField::mouseDoubleClickEvent(QMouseEvent* event) {
    emit OnDblClick();
    const QPoint at = event->position().toPoint();
    emit OnMouseDown(event->button(), event->modifiers(), at.x(), at.y());
}

void TMLField::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    emit OnMouseMove(event->modifiers(), at.x(), at.y());
}

void TMLField::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    if (event->button() == Qt::LeftButton && leftPressed_) {
        // Reset even when the button is let go outside the field, so that press cannot count
        // towards a later click.
        leftPressed_ = false;
        if (rect().contains(at))
            emit OnClick();
    }
    emit OnMouseUp(event->button(), event->modifiers(), at.x(), at.y());
}

const char* TMLField::Store(const QByteArray& text) {
    // A deep copy: the caller's array may share or borrow its bytes.
    store_.emplace_back(text.constData(), text.size());
    return store_.back().constData();
}

int TMLField::NextLineTop() const {
    // With the last run at 32 and a line height of 16 the next line starts at 48.
    return runs_.empty() ? 0 : runs_.back().Top + LineHeight();
}

void TMLField::LayOut(const TextMeasurer& measurer, int& y, std::string_view text, int lineHeight,
                      bool wrap) {
    // Adding runs may move the whole vector, so a span taken from Runs() must not be kept across
    // this call.
    RunLayout(runs_, measurer, width(), FontColor()).AddLines(y, text, lineHeight, wrap);
}

} // namespace tavora
