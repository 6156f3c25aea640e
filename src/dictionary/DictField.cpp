#include "dictionary/DictField.h"

#include "dictionary/EntryText.h"
#include "study/MLField.h"

#include <algorithm>
#include <memory>

namespace tavora {
namespace {

constexpr char kSenseEnd = '\x01';
// A transcription shorter than this is shown as the fixed text below.
constexpr std::size_t kMinPhonetic = 2;
constexpr std::string_view kNoPhonetic = "[..]";
constexpr int kReservedRuns = 8;

// Texts handed over as arrays end at their first zero byte, as the stored pieces do.
std::string_view UpToZero(const QByteArray& bytes) {
    const std::string_view whole(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return whole.substr(0, whole.find('\0'));
}

} // namespace

TDictField::~TDictField() {
    ClearEntry();
}

void TDictField::Show(TMLField& field, const QByteArray& entry, const QByteArray& headword) {
    ClearEntry();
    const std::string_view text = UpToZero(entry);
    if (text.empty()) {
        field.SetText(QByteArray());
        return;
    }
    const std::string_view word = UpToZero(headword);
    // Each sense grows by its brackets and the zero bytes ending its pieces.
    const auto senses = std::count(text.begin(), text.end(), kSenseEnd) + 1;
    FBuffer.reserve(static_cast<qsizetype>(word.size() + 1 + text.size() + 6 * senses));
    hasEntry_ = true;
    headword_ = Append(word);
    Expand(text);
    Layout(field);
}

void TDictField::Layout(TMLField& field) {
    field.Clear();
    field.Reserve(kReservedRuns);
    if (!hasEntry_) {
        field.Changed();
        return;
    }
    if (std::find(shownIn_.begin(), shownIn_.end(), &field) == shownIn_.end())
        shownIn_.emplace_back(&field);

    const int lineHeight = field.LineHeight();
    const std::unique_ptr<TextMeasurer> measurer = field.Measurer(field.font());
    int y = 0;
    const int before = field.RunCount();
    field.AddLine(*measurer, y, Text(headword_), lineHeight);
    if (field.RunCount() > before)
        field.Runs().back().Color = WordColor;

    QFont phoneticFont{QString::fromLatin1(PhoneticFontFamily)};
    phoneticFont.setPixelSize(lineHeight + kPhoneticGrowth);
    const auto phonetic = std::make_shared<const RunFont>(RunFont{phoneticFont, PhoneticColor});
    for (const Sense& sense : FSenses) {
        y += kSenseGap;
        // Label and transcription pieces are never empty, so each adds one run.
        field.AddLine(*measurer, y, Text(sense.Label), lineHeight);
        const int labelRight = field.Runs().back().Right;
        y -= lineHeight;
        field.AddLine(*measurer, y, Text(sense.Phonetic), lineHeight);
        TextRun& run = field.Runs().back();
        const int width = run.Right - run.Left;
        run.Left = labelRight + kPhoneticGap;
        run.Right = run.Left + width;
        run.Top -= kPhoneticRaise;
        run.Bottom -= kPhoneticRaise;
        run.Font = phonetic;
        field.AddWrappedLines(*measurer, y, Text(sense.Meaning), lineHeight);
    }
    field.Changed();
}

void TDictField::ClearEntry() {
    for (const QPointer<TMLField>& field : shownIn_) {
        if (field && ShowsBuffer(*field)) {
            field->Clear();
            field->update();
        }
    }
    shownIn_.clear();
    FBuffer.clear();
    FSenses.clear();
    headword_ = {};
    hasEntry_ = false;
}

int TDictField::SenseCount() const {
    return static_cast<int>(FSenses.size());
}

void TDictField::Expand(std::string_view entry) {
    for (const EntrySense& sense : EntrySenses(entry)) {
        Sense expanded;
        expanded.Label = AppendEnclosed('<', sense.Label, '>');
        expanded.Phonetic = sense.Phonetic.size() < kMinPhonetic
                                ? Append(kNoPhonetic)
                                : AppendEnclosed('[', sense.Phonetic, ']');
        expanded.Meaning = Append(sense.Meaning);
        FSenses.push_back(expanded);
    }
}

TDictField::Piece TDictField::Append(std::string_view text) {
    const Piece piece{FBuffer.size(), static_cast<qsizetype>(text.size())};
    FBuffer.append(text.data(), piece.Len);
    FBuffer.append('\0');
    return piece;
}

TDictField::Piece TDictField::AppendEnclosed(char open, std::string_view text, char close) {
    const Piece piece{FBuffer.size(), static_cast<qsizetype>(text.size()) + 2};
    FBuffer.append(open);
    FBuffer.append(text.data(), static_cast<qsizetype>(text.size()));
    FBuffer.append(close);
    FBuffer.append('\0');
    return piece;
}

std::string_view TDictField::Text(Piece piece) const {
    return std::string_view(FBuffer.constData() + piece.Start, static_cast<std::size_t>(piece.Len));
}

bool TDictField::ShowsBuffer(const TMLField& field) const {
    const char* begin = FBuffer.constData();
    const char* end = begin + FBuffer.size();
    return std::any_of(field.Runs().begin(), field.Runs().end(), [&](const TextRun& run) {
        return std::less_equal<>()(begin, run.Text) && std::less<>()(run.Text, end);
    });
}

} // namespace tavora
