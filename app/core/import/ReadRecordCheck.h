#pragma once

#include <QFlags>
#include <QString>
#include <QStringList>

class ReadRecord;

// Whether a read record may be believed: it must describe the data file
// beside it (its size and SHA-256, where the record notes them) and agree
// with itself (its clock offset is the gauge clock minus the read time, and
// of a size a gauge clock can be off). A record that disagrees is shown with
// the disagreement named, and its clock offset is applied nowhere.
class ReadRecordCheck
{
public:
    enum Disagreement {
        FileUnreadable = 0x1,
        FileBytes = 0x2,
        FileSha256 = 0x4,
        OffsetAgainstClocks = 0x8,
        OffsetImplausible = 0x10,
    };
    Q_DECLARE_FLAGS(Disagreements, Disagreement)

    // Both clocks are noted in whole seconds, the offset from the same two
    // readings: a second either way is rounding, not a disagreement.
    static constexpr double ClockSlackSeconds = 2.0;
    // The program sets the gauge clock whenever it starts a recording, so
    // the offset a read finds is the drift since then, or a time zone given
    // wrongly: hours at worst. Five years leaves room for a gauge started
    // elsewhere and left for long, and still refuses the absurd values a
    // damaged or edited record holds.
    static constexpr double MaxOffsetSeconds = 5 * 365.25 * 86400.0;

    // What to add to a data file's times to bring them to the computer's
    // clock, and where it comes from: minus the offset of the read record
    // beside the file when that record agrees; else nothing, and when there
    // is a record, why it is not applied.
    struct Correction
    {
        enum class Source {
            NoRecord,
            Record,
            // The record could not be read at all.
            Refused,
            Disagrees,
        };
        Source source = Source::NoRecord;
        double seconds = 0.0;
        // The refusal, or one text per disagreement; empty otherwise.
        QStringList problems;

        bool applied() const { return source == Source::Record; }
    };

    // Checks record against itself and against dataFile; an invalid record
    // (none, or unreadable) has nothing to disagree with. Each disagreement
    // is logged.
    static ReadRecordCheck of(const ReadRecord& record, const QString& dataFile);
    // The correction record gives once checked.
    static Correction correction(const ReadRecord& record, const ReadRecordCheck& check);
    // The correction of the read record beside dataFile.
    static Correction correctionFor(const QString& dataFile);

    Disagreements disagreements() const { return m_disagreements; }
    bool agrees() const { return m_disagreements == Disagreements(); }
    // What disagrees, one text per disagreement in the language of the
    // moment: a window that changes language shows them anew.
    QStringList texts() const;
    // The texts in one line; empty when the record agrees.
    QString summary() const;

private:
    Disagreements m_disagreements;
    // What the texts name: the data file as found, the record's offset and
    // the offset its two clocks give.
    QString m_fileError;
    qint64 m_fileBytes = 0;
    qint64 m_recordBytes = 0;
    double m_offset = 0.0;
    double m_clocks = 0.0;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(ReadRecordCheck::Disagreements)
