// The CSV import of raw signals and its calibration from the coefficient
// file beside it, on small files written here.
#include "import/TuvoKX_ImportCSV.h"
#include "model/LogText.h"
#include "model/MeasurementText.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// c0..c2, c3..c8, then period count, divider, reference clock, frequency offset.
using Coefficients = QVector<double>;

// Writes one number a line, the layout of a coefficient file. Seventeen significant digits are
// enough for a double to read back as the same value, so the expected results can be computed from
// the very numbers passed in.
QByteArray coefficientText(const Coefficients& values)
{
    QByteArray text;
    for (double v : values)
        text += QByteArray::number(v, 'g', 17) + '\n';
    return text;
}

// Temperature = raw signal temperature, pressure 0, default parameters.
const Coefficients PlainTemperature{0, 1, 0, 0, 0, 0, 0, 0, 0, 8192, 4, 25000000, 48000};

// Builds tab-separated rows of time, temperature signal and pressure signal. Times start at
// 1710400830 and rise by one a row, so row 11 has 1710400841. Both signals stay constant, and a
// mean over neighbouring rows therefore leaves them as they are; tests built on this need not
// allow for smoothing.
QByteArray rows(int count, double temperatureSignal, double pressureSignal)
{
    QByteArray text;
    for (int i = 0; i < count; ++i)
        text += QByteArray::number(1710400830 + i) + '\t' + QByteArray::number(temperatureSignal, 'f', 0) + '\t'
            + QByteArray::number(pressureSignal, 'f', 0) + '\n';
    return text;
}

// Copies a whole channel, so that one comparison covers both its length and its contents.
QVector<double> values(const DataLogPtr& log, int channel)
{
    QVector<double> result;
    for (int i = 0; i < log->size(); ++i)
        result << log->value(channel, i);
    return result;
}

} // namespace

// QtTest runs the private slots in the order declared here and calls each one once per row of its
// _data partner. The slots share one temporary folder. The importer looks for coefficients beside
// the CSV file under the same base name, so a base name used twice could pick up the .coeff file
// of another test; a new test needs a name of its own, from m_files or a literal not used yet.
class TstCsvImport : public QObject
{
    Q_OBJECT

private slots:
    void channels();
    void formSwitch_data();
    void formSwitch();
    void pressureFormula_data();
    void pressureFormula();
    void smoothing_data();
    void smoothing();
    void blankLineEndsImport_data();
    void blankLineEndsImport();
    void fields_data();
    void fields();
    void hostileFiles_data();
    void hostileFiles();
    void ratioFormLimitRowIsSkipped();
    void coefficientFile_data();
    void coefficientFile();
    void parametersKeptForLaterImports();
    void unreadableFile();
    void emptyFile();
    void progressSignals();

private:
    QString write(const QString& name, const QByteArray& content);
    // Without coefficients no .coeff file is written, and the log then has just the four raw
    // channels.
    DataLogPtr import(const QByteArray& data, const Coefficients& coefficients = {});

    // Deletes the folder and the files in it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Counts up and is never reset, so the file names made from it stay distinct across slots and
    // data rows.
    int m_files = 0;
};

// Returns the full path, or an empty string if the file can't be opened or takes fewer bytes than
// given. The QFile is closed on return, which flushes its buffer; the importer can then read the
// whole content at once.
QString TstCsvImport::write(const QString& name, const QByteArray& content)
{
    const QString path = m_dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size())
        return QString();
    return path;
}

// Imports data (with a coefficient file when coefficients are given) under a fresh name.
DataLogPtr TstCsvImport::import(const QByteArray& data, const Coefficients& coefficients)
{
    const QString base = QStringLiteral("import%1").arg(++m_files);
    // The coefficients must be on disk before readFile() runs, because the import and the
    // calibration both happen inside that call.
    if (!coefficients.isEmpty())
        write(base + QStringLiteral(".coeff"), coefficientText(coefficients));
    TuvoKX_ImportCSV importer;
    // A refused file gives a null pointer, so callers check the pointer before they use the log.
    if (!importer.readFile(write(base + QStringLiteral(".csv"), data)))
        return {};
    // The importer is destroyed on return, and the log lives on through the pointer handed out.
    return importer.log();
}

// Pins the layout the other tests index into: channels 0 to 3 are time, raw temperature, raw
// pressure and the cyclo item, channels 4 and 5 the calibrated temperature and pressure. Only the
// calibrated two start out visible.
void TstCsvImport::channels()
{
    const DataLogPtr log = import(rows(12, 8388608, 1000000), PlainTemperature);
    QVERIFY(log);
    QCOMPARE(log->deviceName(), QStringLiteral("UNKNOW"));
    QCOMPARE(log->count(), 6);
    QCOMPARE(log->size(), 12);
    // The position in this array is the channel number, so the order of the entries matters.
    // Temperature and pressure appear twice and differ in unit, precision and visibility.
    const struct
    {
        QString name;
        QString unit;
        int precision;
        bool visible;
    } expected[] = {
        {LogText::Time, LogText::Sec, 0, false},
        {MeasurementText::Temperature, LogText::Signal, 0, false},
        {MeasurementText::Pressure, LogText::Signal, 0, false},
        {LogText::CycloItem, LogText::Signal, 0, false},
        {MeasurementText::Temperature, MeasurementText::Celsius, 5, true},
        {MeasurementText::Pressure, MeasurementText::Pascal, 3, true},
    };
    for (int c = 0; c < 6; ++c) {
        QCOMPARE(log->name(c), expected[c].name);
        QCOMPARE(log->unit(c), expected[c].unit);
        QCOMPARE(log->precision(c), expected[c].precision);
        QCOMPARE(log->isVisible(c), expected[c].visible);
    }
    QCOMPARE(log->value(0, 11), 1710400841.0);
    QCOMPARE(log->value(1, 0), 8388608.0);
    QCOMPARE(log->value(2, 0), 1000000.0);
    // The rows have three columns and no source for this channel; it is still as long as the
    // others and filled with zeros.
    QCOMPARE(values(log, 3), QVector<double>(12, 0.0));
    QCOMPARE(log->minimum(0), 1710400830.0);
    QCOMPARE(log->maximum(0), 1710400841.0);
}

// The ratio form needs more than 10 rows and a pressure signal below 30000000; otherwise the count
// form applies, which divides the temperature signal by 53055. The rows sit on both borders: 11
// rows against 10, and a signal of exactly 30000000, which already belongs to the count form.
void TstCsvImport::formSwitch_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<double>("pressureSignal");
    QTest::addColumn<double>("temperature");

    // 8388608 / (16777216 - 8388608) is 1: a ratio of 1 is 0 degrees.
    QTest::newRow("ratio form, 11 rows") << 11 << 1000000.0 << 0.0;
    QTest::newRow("count form, high pressure signal") << 11 << 40000000.0 << 8388608.0 / 53055.0;
    QTest::newRow("count form, exactly 10 rows") << 10 << 1000000.0 << 8388608.0 / 53055.0;
    QTest::newRow("pressure signal at the limit") << 11 << 30000000.0 << 8388608.0 / 53055.0;
}

void TstCsvImport::formSwitch()
{
    QFETCH(int, count);
    QFETCH(double, pressureSignal);
    QFETCH(double, temperature);
    // PlainTemperature has c0 = 0, c1 = 1 and c2 = 0, so channel 4 shows the uncalibrated
    // temperature term and thereby which form was used. Its pressure coefficients are all 0, hence
    // the zeros in channel 5.
    const DataLogPtr log = import(rows(count, 8388608, pressureSignal), PlainTemperature);
    QVERIFY(log);
    QCOMPARE(log->count(), 6);
    QCOMPARE(values(log, 4), QVector<double>(count, temperature));
    QCOMPARE(values(log, 5), QVector<double>(count, 0.0));
}

// Each row can be worked out by hand. In the ratio form F = 6e9 / 1e6 - 500 = 5500, and the sum is
// 0.5 + 5.5 + 0.3025 = 6.3025. In the count form F = 6e9 / 6e7 - 500 = -400: the frequency offset
// is an unsigned parameter, but F has to be able to go below zero. There the sum is 5.5 - 0.4 +
// 0.0016 - 1.6 = 3.5016. The factor 1e6 gives pascals.
void TstCsvImport::pressureFormula_data()
{
    QTest::addColumn<double>("temperatureSignal");
    QTest::addColumn<double>("pressureSignal");
    QTest::addColumn<double>("pressure");

    // Period count 1000, divider 2, reference clock 3000000, offset 500:
    // F = 1000 * 3000000 * 2 / signal - 500.
    // Ratio form, t = 0: 1e6 * (0.5 + 0.001 * 5500 + 1e-8 * 5500^2).
    QTest::newRow("ratio form") << 8388608.0 << 1000000.0 << 6302500.0;
    // Count form, t = 53055 / 53055 = 1, F = -400:
    // 1e6 * (0.5 + 2 + 3 + 0.001 * -400 + 1e-8 * 160000 + 0.004 * -400).
    QTest::newRow("count form") << 53055.0 << 60000000.0 << 3501600.0;
    // A pressure signal of 0 gives F = 0 instead of a division by zero.
    QTest::newRow("pressure signal 0") << 8388608.0 << 0.0 << 500000.0;
}

void TstCsvImport::pressureFormula()
{
    QFETCH(double, temperatureSignal);
    QFETCH(double, pressureSignal);
    QFETCH(double, pressure);
    // Twelve rows are more than the 10 that force the count form, so here the pressure signal
    // alone chooses the form.
    const DataLogPtr log = import(rows(12, temperatureSignal, pressureSignal),
                                  {0, 1, 0, 0.5, 2, 3, 0.001, 1e-8, 0.004, 1000, 2, 3000000, 500});
    QVERIFY(log);
    QCOMPARE(log->count(), 6);
    for (int i = 0; i < log->size(); ++i)
        QVERIFY2(qAbs(log->value(5, i) - pressure) < 1e-6, qPrintable(QString::number(log->value(5, i), 'f', 9)));
    // The input is constant, so the extremes must both equal the first value; an extreme still at
    // some starting value would show up here.
    QCOMPARE(log->minimum(5), log->value(5, 0));
    QCOMPARE(log->maximum(5), log->value(5, 0));
}

// The temperature signals are multiples of 53055 and so give round temperatures: 530550 is 10
// degrees, 53055 is 1 and 106110 is 2. Rows of 6 and 5 values lie on either side of the length
// from which smoothing starts.
void TstCsvImport::smoothing_data()
{
    QTest::addColumn<QVector<double>>("signal");

    QVector<double> spike(20, 0.0);
    spike[10] = 530550.0;
    QTest::newRow("spike in 20 values") << spike;
    QTest::newRow("6 values, the first that are smoothed") << QVector<double>{0, 0, 530550, 0, 53055, 0};
    QTest::newRow("5 values are not smoothed") << QVector<double>{0, 0, 530550, 0, 0};
    QTest::newRow("one value") << QVector<double>{106110};
}

void TstCsvImport::smoothing()
{
    QFETCH(QVector<double>, signal);
    // Count form throughout; temperature from the raw signal, pressure
    // 1e6 * ts from the smoothed one.
    QByteArray data;
    for (int i = 0; i < signal.size(); ++i)
        data += QByteArray::number(i) + '\t' + QByteArray::number(signal.at(i), 'f', 0) + "\t40000000\n";
    // With c4 = 1 and the other pressure coefficients 0, the pressure is 1e6 times the smoothed
    // temperature term and doesn't depend on the pressure signal. That makes the smoothed series,
    // which has no channel of its own, readable from channel 5.
    const DataLogPtr log = import(data, {0, 1, 0, 0, 1, 0, 0, 0, 0, 8192, 4, 25000000, 48000});
    QVERIFY(log);
    QCOMPARE(log->count(), 6);

    // Reference result: nine passes of a centred five-value mean. The two values at each end have
    // no full window and keep their raw value. With 6 values only indices 2 and 3 change; the
    // first pass makes both (530550 + 53055) / 5 = 116721.
    QVector<double> smooth = signal;
    if (signal.size() > 5) {
        for (int pass = 0; pass < 9; ++pass) {
            // Each pass reads from a copy of the previous one. Averaging in place would mix values
            // already smoothed into the windows further right and give another result.
            const QVector<double> in = smooth;
            for (int i = 2; i + 2 < in.size(); ++i)
                smooth[i] = (in[i - 2] + in[i - 1] + in[i] + in[i + 1] + in[i + 2]) / 5;
        }
    }
    for (int i = 0; i < signal.size(); ++i) {
        QCOMPARE(log->value(4, i), signal.at(i) / 53055.0);
        QCOMPARE(log->value(5, i), 1000000.0 * (smooth.at(i) / 53055.0));
    }
    // Guards against both sides being left unsmoothed: the spike is 10 degrees raw, so its
    // pressure must end up below 1e7.
    if (signal.size() > 5)
        QVERIFY(log->value(5, signal.indexOf(530550.0)) < 1000000.0 * 10.0);
}

// The row after the blank line is well formed, so it is missing from the log only because the
// blank line ends the reading. With CR LF the line still holds a carriage return and must count as
// blank all the same.
void TstCsvImport::blankLineEndsImport_data()
{
    QTest::addColumn<QByteArray>("data");

    QTest::newRow("blank line") << QByteArray("1\t2\t3\n4\t5\t6\n7\t8\t9\n\n10\t11\t12\n");
    QTest::newRow("blank line with CR LF") << QByteArray("1\t2\t3\r\n4\t5\t6\r\n7\t8\t9\r\n\r\n10\t11\t12\r\n");
}

void TstCsvImport::blankLineEndsImport()
{
    QFETCH(QByteArray, data);
    const DataLogPtr log = import(data);
    QVERIFY(log);
    // No coefficient file was written, so there are no calibrated channels 4 and 5.
    QCOMPARE(log->count(), 4);
    QCOMPARE(values(log, 0), QVector<double>({1, 4, 7}));
    QCOMPARE(values(log, 2), QVector<double>({3, 6, 9}));
}

// Expected values are time, temperature signal and pressure signal. Fields beyond the third are
// ignored, blanks around a number are allowed, and a number too small for a double, such as
// 1e-999, reads as 0 and doesn't spoil its row.
void TstCsvImport::fields_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QVector<double>>("fields");

    QTest::newRow("plain") << QByteArray("1\t2\t3\n") << QVector<double>{1, 2, 3};
    QTest::newRow("decimal points") << QByteArray("1.5\t2.25\t-3e2\n") << QVector<double>{1.5, 2.25, -300};
    QTest::newRow("CR LF") << QByteArray("1\t2\t3\r\n") << QVector<double>{1, 2, 3};
    QTest::newRow("no line feed at the end") << QByteArray("1\t2\t3") << QVector<double>{1, 2, 3};
    QTest::newRow("more fields") << QByteArray("1\t2\t3\t4\t5\n") << QVector<double>{1, 2, 3};
    QTest::newRow("leading blanks and plus") << QByteArray("  1\t +2\t .5\n") << QVector<double>{1, 2, 0.5};
    QTest::newRow("trailing blanks") << QByteArray("1 \t2  \t3 \n") << QVector<double>{1, 2, 3};
    QTest::newRow("underflow is zero") << QByteArray("1e-999\t1\t2\n") << QVector<double>{0, 1, 2};
}

void TstCsvImport::fields()
{
    QFETCH(QByteArray, line);
    QFETCH(QVector<double>, fields);
    // A comma as decimal separator around us must not change how numbers read.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    const DataLogPtr log = import(line);
    // The default locale belongs to the whole process, and a failing check returns from the slot
    // at once. Restoring it before the first check keeps the Russian locale from leaking into
    // later tests.
    QLocale::setDefault(previous);
    QVERIFY(log);
    QCOMPARE(log->size(), 1);
    QCOMPARE(QVector<double>({log->value(0, 0), log->value(1, 0), log->value(2, 0)}), fields);
}

// Files that are no gauge table, or only partly one: what is not a row of
// three numbers is never taken as zeros; it is skipped and said, and a file
// with no row at all is refused with its first line.
void TstCsvImport::hostileFiles_data()
{
    // In samples, -1 stands for a refused file, and said is then the start of the error text. With
    // 0 or more, said must occur in the warnings, and an empty said means there must be none.
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("samples");
    QTest::addColumn<QString>("said");

    const QString refused = QStringLiteral("not a gauge table: line 1");
    // Builds little-endian UTF-16 by hand, each character's low byte followed by a zero byte; that
    // is enough because the text is plain ASCII. The row below puts the byte order mark in front.
    QByteArray utf16;
    for (const QChar c : QStringLiteral("1\t2\t3\n4\t5\t6\n"))
        utf16 += char(c.unicode()) + QByteArray(1, '\0');
    QTest::newRow("random bytes") << QByteArray::fromHex("00ff13a7c4e9017f80feff0a3c9b") << -1 << refused;
    QTest::newRow("UTF-16") << QByteArray("\xff\xfe") + utf16 << -1 << refused;
    QTest::newRow("comma separated") << QByteArray("1,2,3\n4,5,6\n") << -1 << refused;
    QTest::newRow("semicolon separated") << QByteArray("1;2;3\n4;5;6\n") << -1 << refused;
    QTest::newRow("numbers with text") << QByteArray("12abc\t5\t3\n") << -1 << refused;
    // A bad line costs only itself as long as other rows are good. The message shows its tabs as
    // question marks.
    QTest::newRow("header line") << QByteArray("time\ttemp\tpress\n1\t2\t3\n4\t5\t6\n") << 2
                                 << QStringLiteral(
                                        "lines skipped that are no rows of three numbers: 1 (the first: "
                                        "line 1: \"time?temp?press\")");
    QTest::newRow("a short row among good ones")
        << QByteArray("1\t2\t3\n7\n4\t5\t6\n") << 2 << QStringLiteral("(the first: line 2: \"7\")");
    QTest::newRow("CR line ends") << QByteArray("1\t2\t3\r4\t5\t6\r7\t8\t9\r") << 3 << QString();
    // Of the five lines with content, the two after the blank one are counted in the warning and
    // not imported.
    QTest::newRow("blank line after row 2") << QByteArray("1\t2\t3\n4\t5\t6\n\n7\t8\t9\n10\t11\t12\n") << 2
                                            << QStringLiteral("blank line 3; lines after it not read: 2");
}

void TstCsvImport::hostileFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(int, samples);
    QFETCH(QString, said);

    TuvoKX_ImportCSV importer;
    const bool read = importer.readFile(write(QStringLiteral("hostile%1.csv").arg(++m_files), data));
    QCOMPARE(read, samples >= 0);
    if (samples < 0) {
        QVERIFY2(importer.errorString().startsWith(said), qPrintable(importer.errorString()));
        // Even after a refusal log() gives a usable log with no rows.
        QCOMPARE(importer.log()->size(), 0);
        return;
    }
    QCOMPARE(importer.log()->size(), samples);
    // Accepted files in the table have no time of 0, so a zero here would mean that a line which
    // is no row was taken as numbers.
    for (int i = 0; i < samples; ++i)
        QVERIFY(importer.log()->value(0, i) != 0.0);
    const QString warnings = importer.warnings().join(QLatin1Char('\n'));
    if (said.isEmpty())
        QVERIFY2(warnings.isEmpty(), qPrintable(warnings));
    else
        QVERIFY2(warnings.contains(said), qPrintable(warnings));
}

// The ratio form divides by 2^24 minus the temperature signal: a row at
// 2^24 has no temperature and is left out of every channel, said.
void TstCsvImport::ratioFormLimitRowIsSkipped()
{
    // Eleven good rows keep the import in the ratio form, which needs more than 10. The added row
    // makes the divisor 16777216 - 16777216 = 0, and its own time, 1710400900, lets the test
    // recognise it afterwards.
    QByteArray data = rows(11, 8388608.0, 1000000.0);
    data += QByteArray::number(1710400900) + "\t16777216\t1000000\n";
    write(QStringLiteral("limit.coeff"), coefficientText(PlainTemperature));
    TuvoKX_ImportCSV importer;
    QVERIFY(importer.readFile(write(QStringLiteral("limit.csv"), data)));
    const DataLogPtr log = importer.log();
    QCOMPARE(log->count(), 6);
    QCOMPARE(log->size(), 11);
    // One row with an infinite or undefined value would also spoil the extremes of its channel, so
    // each value in each channel is looked at.
    for (int c = 0; c < log->count(); ++c) {
        for (int i = 0; i < log->size(); ++i)
            QVERIFY(std::isfinite(log->value(c, i)));
    }
    // The row has to be gone from the time channel too, or the channels would no longer line up by
    // index.
    QVERIFY(!values(log, 0).contains(1710400900.0));
    QVERIFY2(importer.warnings().join(QLatin1Char(' ')).contains(QStringLiteral("in the ratio form: 1")),
             qPrintable(importer.warnings().join(QLatin1Char(' '))));
}

// A temperature of -1 means that no calibration may take place. An empty problem then stands for a
// missing file, which is no error, while the other texts must end the calibration error.
void TstCsvImport::coefficientFile_data()
{
    QTest::addColumn<QByteArray>("coefficients");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<double>("temperature");
    QTest::addColumn<QString>("problem");

    // Twelve numbers, c1 to the frequency offset; a row puts its own c0 in front to reach 13. With
    // a temperature signal of 53055 the count form gives 1, so the result is c0 + 1: c0 = 2 makes
    // 3, c0 = 1.5 makes 2.5.
    const QByteArray rest = "1\n0\n0\n0\n0\n0\n0\n0\n8192\n4\n25000000\n48000\n";
    QTest::newRow("comment after a comma")
        << QByteArray("1.5, offset in degrees\r\n") + rest << false << 1.5 + 1.0 << QString();
    QTest::newRow("more than 13 lines") << QByteArray("2\n") + rest + "junk\n" << false << 3.0 << QString();
    QTest::newRow("fractional parameter")
        << QByteArray("2\n1\n0\n0\n0\n0\n0\n0\n0\n8192.9\n4\n25000000\n48000\n") << false << 3.0 << QString();
    QTest::newRow("missing") << QByteArray() << false << -1.0 << QString();
    QTest::newRow("12 numbers") << QByteArray("2\n1\n0\n0\n0\n0\n0\n0\n0\n8192\n4\n25000000\n") << false << -1.0
                                << "12 numbers, 13 needed";
    // As in the data file, a blank line ends the reading: 7 numbers stand before it, and those
    // after it don't count.
    QTest::newRow("blank line before the end") << QByteArray("2\n1\n0\n0\n0\n0\n0\n\n0\n0\n8192\n4\n25000000\n48000\n")
                                               << false << -1.0 << "7 numbers, 13 needed";
    QTest::newRow("not a number") << QByteArray("2\n1\nzero\n") + rest.mid(2) << false << -1.0
                                  << "line 3 is not a number: \"zero\"";
    QTest::newRow("negative period count") << QByteArray("2\n1\n0\n0\n0\n0\n0\n0\n0\n-8192\n4\n25000000\n48000\n")
                                           << false << -1.0 << "line 10 is no 64-bit counter value: -8192";
    // 1e20 is a valid double but larger than 2^64 - 1, about 1.8e19, so the range has to be
    // checked before the conversion to an integer.
    QTest::newRow("divider beyond 64 bits") << QByteArray("2\n1\n0\n0\n0\n0\n0\n0\n0\n8192\n1e20\n25000000\n48000\n")
                                            << false << -1.0 << "line 11 is no 64-bit counter value: 1e+20";
    QTest::newRow("infinite offset") << QByteArray("2\n1\n0\n0\n0\n0\n0\n0\n0\n8192\n4\n25000000\n1e400\n") << false
                                     << -1.0 << "line 13 is not a number: \"1e400\"";
    QTest::newRow("a folder of that name") << QByteArray() << true << -1.0 << "is a folder";
}

void TstCsvImport::coefficientFile()
{
    QFETCH(QByteArray, coefficients);
    QFETCH(bool, folder);
    QFETCH(double, temperature);
    QFETCH(QString, problem);
    // The coefficient file is named after the part of the name before its first dot.
    QTemporaryDir dir;
    const QString csv = dir.filePath(QStringLiteral("well.v2.csv"));
    QFile data(csv);
    QVERIFY(data.open(QIODevice::WriteOnly));
    data.write(rows(12, 53055, 40000000));
    // Closing flushes the rows to disk. Unlike in write(), the QFile is still alive when the
    // importer opens the same path.
    data.close();
    const QString coefficientPath = dir.filePath(QStringLiteral("well.coeff"));
    // The path comes back with the platform's own separators, backslashes on Windows, so the
    // expected one is converted as well.
    QCOMPARE(TuvoKX_ImportCSV::coefficientPath(csv), QDir::toNativeSeparators(coefficientPath));
    if (folder) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("well.coeff")));
    } else if (!coefficients.isEmpty()) {
        // Reached only with content to write; the "missing" row leaves the folder without any
        // coefficient file. The block also closes the file before the import starts.
        QFile file(coefficientPath);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(coefficients);
    }

    TuvoKX_ImportCSV importer;
    QVERIFY(importer.readFile(csv));
    const DataLogPtr log = importer.log();
    if (temperature >= 0) {
        QCOMPARE(log->count(), 6);
        QCOMPARE(values(log, 4), QVector<double>(12, temperature));
        QVERIFY(importer.calibrationError().isEmpty());
    } else {
        QCOMPARE(log->count(), 4);
        // A bad coefficient file must not cost the data: readFile() succeeds, and the 12 raw rows
        // are there without the calibrated channels.
        QCOMPARE(log->size(), 12);
        // These are the default parameters. A rejected value, such as the divider 1e20, must not
        // end up in them.
        QCOMPARE(importer.calibration().periodCount(), quint64(8192));
        QCOMPARE(importer.calibration().divider(), quint64(4));
        QCOMPARE(importer.calibration().referenceClock(), quint64(25000000));
        QCOMPARE(importer.calibration().frequencyOffset(), quint64(48000));
        if (problem.isEmpty()) {
            QVERIFY(importer.calibrationError().isEmpty());
        } else {
            QVERIFY2(importer.calibrationError().contains(QDir::toNativeSeparators(coefficientPath)),
                     qPrintable(importer.calibrationError()));
            QVERIFY2(importer.calibrationError().endsWith(problem), qPrintable(importer.calibrationError()));
        }
    }
}

void TstCsvImport::parametersKeptForLaterImports()
{
    TuvoKX_ImportCSV importer;
    // All four parameters differ from the defaults 8192, 4, 25000000 and 48000, so the checks can
    // tell values that were kept from values that were reset.
    write(QStringLiteral("first.coeff"), "0\n1\n0\n0\n0\n0\n1\n0\n0\n1000\n2\n3000000\n500\n");
    QVERIFY(importer.readFile(write(QStringLiteral("first.csv"), rows(12, 8388608, 1000000))));
    QCOMPARE(importer.calibration().periodCount(), quint64(1000));
    QCOMPARE(importer.calibration().divider(), quint64(2));
    QCOMPARE(importer.calibration().referenceClock(), quint64(3000000));
    QCOMPARE(importer.calibration().frequencyOffset(), quint64(500));

    // No coefficient file the second time: raw channels only, parameters kept.
    QVERIFY(importer.readFile(write(QStringLiteral("second.csv"), rows(3, 1, 2))));
    QCOMPARE(importer.log()->count(), 4);
    QCOMPARE(importer.log()->size(), 3);
    QCOMPARE(importer.calibration().periodCount(), quint64(1000));
    QCOMPARE(importer.calibration().frequencyOffset(), quint64(500));
}

void TstCsvImport::unreadableFile()
{
    TuvoKX_ImportCSV importer;
    // The spy must be connected before readFile(), because the signal is sent during that call.
    QSignalSpy closed(&importer, &TuvoKX_ImportCSV::closeProgress);
    QVERIFY(!importer.readFile(m_dir.filePath(QStringLiteral("absent.csv"))));
    QVERIFY(!importer.errorString().isEmpty());
    const DataLogPtr log = importer.log();
    QVERIFY(log);
    QCOMPARE(log->count(), 4);
    QCOMPARE(log->size(), 0);
    // A failed import still has to send closeProgress, exactly once, or a progress display
    // connected to it would stay open.
    QCOMPARE(closed.count(), 1);
}

void TstCsvImport::emptyFile()
{
    // Coefficients beside an empty file: nothing to calibrate, no error.
    const DataLogPtr log = import(QByteArray(), PlainTemperature);
    // import() gives null for a refused file, so this also shows that an empty file is accepted,
    // unlike one that has lines but no row of numbers.
    QVERIFY(log);
    QCOMPARE(log->count(), 4);
    QCOMPARE(log->size(), 0);
}

void TstCsvImport::progressSignals()
{
    // 6-byte rows against the estimate of 28 bytes a row: the percentage of
    // the reading passes 100.
    const int count = 56;
    // The remainder keeps the time to one digit, so each row is exactly 6 bytes and the file has
    // 56 * 6 = 336.
    QByteArray data;
    for (int i = 0; i < count; ++i)
        data += QByteArray::number(i % 10) + "\t2\t3\n";
    write(QStringLiteral("progress.coeff"), coefficientText(PlainTemperature));
    TuvoKX_ImportCSV importer;
    QSignalSpy shown(&importer, &TuvoKX_ImportCSV::showProgress);
    QSignalSpy titles(&importer, &TuvoKX_ImportCSV::titleProgress);
    QSignalSpy valueSpy(&importer, &TuvoKX_ImportCSV::valueProgress);
    QSignalSpy closed(&importer, &TuvoKX_ImportCSV::closeProgress);
    QVERIFY(importer.readFile(write(QStringLiteral("progress.csv"), data)));
    QCOMPARE(shown.count(), 1);
    QCOMPARE(closed.count(), 1);
    QCOMPARE(titles.count(), 2);
    QCOMPARE(titles.at(0).at(0).toString(), QStringLiteral("Data read from file"));
    QCOMPARE(titles.at(1).at(0).toString(), QStringLiteral("Calibrating data"));

    QVector<int> expected;
    // 336 / 28 gives an estimate of 12 rows for the 56 really there, so the reading ends at 100 *
    // 55 / 12 = 458 percent. The test expects this number uncapped.
    const int estimate = data.size() / 28;
    for (int i = 0; i < count; ++i) {
        if (expected.isEmpty() || expected.constLast() != 100 * i / estimate)
            expected << 100 * i / estimate;
    }
    QCOMPARE(expected.constLast(), 100 * (count - 1) / estimate);
    // The calibration knows the true number of rows and ends at 100 * 55 / 56 = 98. Starting from
    // -1 makes its first 0 count as a change, so the display falls back from 458 to 0.
    for (int i = 0, last = -1; i < count; ++i) {
        if (100 * i / count != last)
            expected << (last = 100 * i / count);
    }
    QVector<int> seen;
    for (const QList<QVariant>& arguments : qAsConst(valueSpy))
        seen << arguments.at(0).toInt();
    // A value is expected only when the whole-number percentage changes. With so few rows it
    // changes at each one, which makes 56 values for the reading and 56 for the calibration, in
    // that order.
    QCOMPARE(seen, expected);
}

QTEST_GUILESS_MAIN(TstCsvImport)
#include "tst_csvimport.moc"
