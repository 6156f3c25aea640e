#pragma once

#include <QByteArray>
#include <QColor>
#include <QPointer>
#include <string_view>
#include <vector>

namespace tavora {

class TMLField;

// Lays out one dictionary entry in a text field: headword, then per sense its label, its phonetic
// transcription on the label's line in the phonetic font, and its wrapped meaning.
//
// The field's runs refer to this object's buffer. Whenever the buffer goes (ClearEntry, a new
// Show, destruction), the field that shows it is emptied too, so it never draws freed text.
class TDictField {
public:
    TDictField() = default;
    TDictField(const TDictField&) = delete;
    TDictField& operator=(const TDictField&) = delete;
    ~TDictField();

    // Replaces the field's content with the entry (senses split by byte 1, parts by byte 2).
    // The entry ends at its first zero byte. A sense lacking its second byte 2 is dropped
    // together with everything after it.
    void Show(TMLField& field, const QByteArray& entry, const QByteArray& headword);
    // Lays out the current entry again, e.g. after the field's width changed.
    void Layout(TMLField& field);
    void ClearEntry();
    int SenseCount() const;
    QColor WordColor = Qt::black;
    QColor PhoneticColor = Qt::red;

    // Pixels between a sense and what comes above it.
    static constexpr int kSenseGap = 6;
    // Where the transcription sits relative to its label: this far right of the label's right
    // edge, this far above the label's top.
    static constexpr int kPhoneticGap = 16;
    static constexpr int kPhoneticRaise = 4;
    // The phonetic font is this many pixels taller than the field's line height.
    static constexpr int kPhoneticGrowth = 5;

private:
    // A piece of FBuffer, by position, so that growing the buffer never invalidates it.
    struct Piece {
        qsizetype Start = 0;
        qsizetype Len = 0;
    };
    struct Sense {
        Piece Label;
        Piece Phonetic;
        Piece Meaning;
    };

    Piece Append(std::string_view text);
    Piece AppendEnclosed(char open, std::string_view text, char close);
    void Expand(std::string_view entry);
    std::string_view Text(Piece piece) const;
    bool ShowsBuffer(const TMLField& field) const;

    // The headword and the expanded pieces, each followed by a zero byte; empty when there is
    // no entry.
    QByteArray FBuffer;
    bool hasEntry_ = false;
    Piece headword_;
    std::vector<Sense> FSenses;
    // The fields laid out from FBuffer; emptied when the buffer goes.
    std::vector<QPointer<TMLField>> shownIn_;
};

inline constexpr char PhoneticFontFamily[] = "RORozizer";

} // namespace tavora
