#pragma once

#include "framework/DataFile.h"
#include "framework/Polynomial.h"
#include "framework/PolynomialEvaluator.h"
#include "framework/VersionConstants.h"
#include "model/LogChannel.h"
#include "model/PressureFrequency.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <limits>
#include <memory>

// Decodes the memory image of a data file into measurement channels: one
// object per opened file. The caller drives it so that it can report
// progress between steps:
//   openFile; parsePage while position() < pageCount();
//   createResultChannels; convertSample while position() < pageCount();
//   finishResults; takeChannels.
class DataFileReader;
class TuvoVersion
{
public:
    static constexpr int CalibrationFormatVersion = 1;
    // Beyond these a coefficient or the degree of a term is damage, not a
    // sensor's curve (the gauges' own stay far below). Within them no
    // signal a page can give (counts below 2^32, frequencies below 1e13)
    // takes a term, or a sum of 255 terms, beyond a double.
    static constexpr double MaxCoefficient = 1e30;
    static constexpr int MaxExponent = 16;

    // What the calibration block of the open file allows.
    enum class CalibrationState {
        Sound,
        // No polynomials: a gauge never calibrated, or a blank block.
        Absent,
        // The block does not read as a calibration.
        Damaged,
        // A coefficient that is not finite or is beyond MaxCoefficient, or a
        // term of a degree beyond MaxExponent: nothing of it is applied.
        OutOfRange,
    };

    virtual ~TuvoVersion();
    TuvoVersion(const TuvoVersion&) = delete;
    TuvoVersion& operator=(const TuvoVersion&) = delete;

    // Makes the five base channels (empty) and prepares parsing. False, with
    // no pages, when the file cannot be read, is of another model or holds
    // less than the cyclogram and calibration blocks. A dump container of
    // the model opens too: its recording is the pages before the first
    // erased one, and only those count.
    bool openFile(const QString& path);

    // What the calibration block allows, with the two polynomials when it
    // is sound (either may still be empty).
    static CalibrationState readCalibration(const QByteArray& block, Polynomial* temperature, Polynomial* pressure);
    // Whether the header is one of this model's files: a data file of its
    // type, or its dump container.
    static bool ownFile(const DataFileHeader& header, const VersionConstants& constants);
    // Whether the header is the model's dump container.
    static bool dumpContainer(const DataFileHeader& header, const VersionConstants& constants);
    // Why a file is the model's dump container cut short: its header (or
    // as much of it as there is) is that of a dump, but the stored length
    // or the file is shorter than a dump. Empty for any other file. head:
    // the file's first bytes, at most 8.
    static QString shortDump(const QByteArray& head, qint64 fileSize, const VersionConstants& constants);
    // Whether the model reads the file open in reader (opened: whether its
    // header was read): one of its files, or its dump cut short, which is
    // opened to say so.
    static bool takes(const DataFileReader& reader, bool opened, const VersionConstants& constants);

    // Decodes the next page. A page with a bad checksum or more samples than
    // fit is skipped and counted; one without samples adds nothing.
    virtual void parsePage();
    // Converts the next sample into the result channels.
    virtual void convertSample();
    // The same for up to count pages or samples in one go, spread over the
    // cores: what a caller that reports progress once per percent uses.
    void parsePages(quint64 count);
    void convertSamples(quint64 count);

    // Pages while parsing; samples once the result channels exist.
    quint64 position() const { return m_position; }
    quint64 pageCount() const { return m_pageCount; }
    quint64 skippedPages() const { return m_skippedPages; }
    // Skipped pages that are erased flash (no damage), and the samples the
    // other skipped pages said they held, as far as they can tell.
    quint64 erasedPages() const { return m_erasedPages; }
    quint64 missingSamples() const { return m_missingSamples; }
    CalibrationState calibrationState() const { return m_calibrationState; }
    // Where a file cut short ends, as the sentence that tells an operator;
    // empty for a file that is whole.
    QString fileDamage() const { return m_fileDamage; }
    // Why the last openFile() failed, for an operator; empty after one that
    // did not. The file's own damage, when it has one, is fileDamage().
    QString openFailure() const { return m_openFailure; }
    // Whether the file of the last openFile() is one takes() accepts; a
    // file of another model is left unread beyond its header.
    bool fileTaken() const { return m_fileTaken; }
    // Steps of the stored program whose averaging count no gauge of the
    // model stores, one sentence each: their samples are decoded with it
    // all the same, as recorded.
    QStringList averagingDamage() const { return m_averagingDamage; }

    // The averaging count per program step of a cyclogram block, into
    // table when given (left as it is where the block is too short or the
    // program ends), and a sentence in damage per step whose count is
    // beyond the model's limit.
    static void readAveraging(const char* block, int size, const VersionConstants& constants,
                              std::array<qint32, 256>* table, QStringList* damage);
    int sampleCount() const { return m_samples; }

    // Both polynomials have at least one term.
    bool hasCalibration() const;

    // Temperature ("C", 5 digits) and pressure ("MPa", 3 digits), visible,
    // one value per sample; position and pageCount then count samples. A
    // value is unset until converted; finishResults (or takeChannels, which
    // finishes them) sets those never converted to 0.
    void createResultChannels();
    // Gives the result channels their value ranges; samples not converted
    // read 0.
    void finishResults();

    // Hands over, in log order, time, temperature signal, pressure signal,
    // cyclogram step and battery, then temperature and pressure when they
    // exist. The caller owns them; the version keeps nothing and its
    // counters return to 0. Channels never taken die with the version.
    QList<LogChannel*> takeChannels();

    // Null before openFile, after takeChannels, or for a result channel not
    // made yet.
    const LogChannel* timeChannel() const { return m_time.get(); }
    const LogChannel* temperatureSignal() const { return m_temperatureSignal.get(); }
    const LogChannel* pressureSignal() const { return m_pressureSignal.get(); }
    const LogChannel* cycloItemChannel() const { return m_cycloItem.get(); }
    const LogChannel* batteryChannel() const { return m_battery.get(); }
    const LogChannel* temperature() const { return m_temperature.get(); }
    const LogChannel* pressure() const { return m_pressure.get(); }

protected:
    explicit TuvoVersion(const VersionConstants& constants);

private:
    // The base channels in log order.
    enum BaseChannel { Time, TemperatureSignal, PressureSignal, Step, Battery, BaseChannels };
    // Lowest and highest value written; empty until a value comes.
    struct Range
    {
        double low = std::numeric_limits<double>::max();
        double high = std::numeric_limits<double>::lowest();
    };
    // What one piece of a parse found.
    struct PieceCount
    {
        std::array<Range, BaseChannels> range;
        int samples = 0;
        quint64 skipped = 0;
        quint64 erased = 0;
        quint64 missing = 0;
    };

    bool readPayload(const QString& path, bool* dump);
    std::array<LogChannel*, BaseChannels> baseChannels() const;
    // The type a base channel is stored in, for the averaging counts read.
    ChannelValues::Type baseType(int channel) const;
    // Sizes the base channels whose type or length is not yet the one given.
    void presizeBase(int capacity);
    // Decodes pages [from, to) into the base channels from sample index out.
    PieceCount parseRange(quint64 from, quint64 to, int out) const;
    template <typename Signal>
    PieceCount parseRange(quint64 from, quint64 to, int out, Signal* temperatures, Signal* pressures) const;
    static void join(const Range& piece, Range& whole);
    // Converts samples [from, to); the range of the temperatures and of the
    // pressures it made.
    std::array<Range, 2> convertRange(quint64 from, quint64 to) const;
    // Cuts the base channels to the samples found and gives them their ranges.
    void finishParsing();
    static bool withinRange(const Polynomial& polynomial);

    const VersionConstants m_constants;
    const PressureFrequency m_frequency;

    std::unique_ptr<LogChannel> m_time;
    std::unique_ptr<LogChannel> m_temperatureSignal;
    std::unique_ptr<LogChannel> m_pressureSignal;
    std::unique_ptr<LogChannel> m_cycloItem;
    std::unique_ptr<LogChannel> m_temperature;
    std::unique_ptr<LogChannel> m_pressure;
    std::unique_ptr<LogChannel> m_battery;

    quint64 m_pageCount = 0;
    quint64 m_position = 0;
    quint64 m_skippedPages = 0;
    quint64 m_missingSamples = 0;
    quint64 m_erasedPages = 0;
    CalibrationState m_calibrationState = CalibrationState::Absent;
    QString m_fileDamage;
    QStringList m_averagingDamage;
    QString m_openFailure;
    bool m_fileTaken = false;
    int m_samples = 0;
    std::array<Range, BaseChannels> m_baseRange;
    std::array<Range, 2> m_resultRange;
    bool m_resultsFinished = false;
    // The whole decompressed payload; pages are read in place, page i at
    // the blocks' end plus i pages. Freed once every page is parsed.
    QByteArray m_payload;

    // Averaging count per cyclogram step index (one byte in a page); 1 where
    // the program gives none or 0.
    std::array<qint32, 256> m_averaging{};
    Polynomial m_temperaturePolynomial;
    Polynomial m_pressurePolynomial;
    PolynomialEvaluator m_temperatureEvaluator;
    PolynomialEvaluator m_pressureEvaluator;
};
