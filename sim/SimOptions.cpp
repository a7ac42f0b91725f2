/*
 * Turns the command line into the settings of one simulated gauge. All options are declared and
 * parsed first, then --version and --help are answered, and only then are the values checked and
 * stored in the members, one group after another. The model comes first because the serial
 * number's default and rules depend on it, and the port name in turn is built from the serial
 * number. The first bad value ends parsing with a message on standard error and UsageError.
 */
#include "sim/SimOptions.h"

#include "model/SerialPortCatalog.h"
#include "program/ProgramVersion.h"
#include "sim/GaugeModel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <cstdlib>

namespace {

// Read with fromLatin1, so keep the text to plain ASCII: a UTF-8 letter would show up as two wrong
// characters.
const char* const Description =
    "A simulated Tuvo-K1 or Tuvo-K2 memory gauge on a pseudo-terminal, answering the\n"
    "gauge's serial protocol from the gauge's side.\n"
    "\n"
    "It plugs itself in as the port NAME: a symbolic link to the pseudo-terminal in the\n"
    "simulated-ports folder ($VANDREL_PORTS_DIR, default vandrel-ports in the user's\n"
    "runtime folder), with NAME.usb beside it holding the USB ids. Vandrel and\n"
    "vandrel-cli watch that folder, so start it beside the program, one process per\n"
    "gauge, for example:\n"
    "\n"
    "  vandrel-gauge-sim --model k1 --record-length 86400 &\n"
    "  vandrel-gauge-sim --model k2 --recording --time-scale 60 &\n"
    "  Vandrel\n"
    "\n"
    "Without --record-length, --from-file or --recording the memory starts erased and\n"
    "the gauge idle. Ctrl+C (or SIGTERM) unplugs it: the link and NAME.usb are removed.\n"
    "Request counts of the faults start at 1 with the first complete request.";

// On failure *value is left alone, so an option's default survives a bad text.
bool parseCount(const QString& text, int minimum, int* value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < minimum)
        return false;
    *value = v;
    return true;
}

// "3,7,10-12": data pages counted from 0, the first recorded page.
bool parsePageList(const QString& text, QSet<int>* pages)
{
    // Empty items are skipped, so "3,,7" gives two pages, while an empty text or a lone comma
    // gives no items and is refused.
    const QStringList items = text.split(QLatin1Char(','), Qt::SkipEmptyParts);
    if (items.isEmpty())
        return false;
    for (const QString& item : items) {
        // A single number makes a list of one, whose first and last are the same: "7" is the range
        // 7 to 7, and "10-12" gives 10, 11 and 12. "-5" splits into an empty text and "5" and
        // fails in parseCount, as does "5-". The span limit keeps a mistyped bound from filling
        // the set with a huge range.
        const QStringList bounds = item.trimmed().split(QLatin1Char('-'));
        int first = 0;
        int last = 0;
        if (bounds.size() > 2 || !parseCount(bounds.first(), 0, &first) || !parseCount(bounds.last(), 0, &last)
            || last < first || last - first > 0x40000)
            return false;
        // Overlapping ranges do no harm, as the set keeps each page once. Pages of earlier items
        // stay in the set even when a later item is refused.
        for (int page = first; page <= last; ++page)
            pages->insert(page);
    }
    return true;
}

// The name becomes a link in the ports folder with NAME.usb beside it. A slash would lead out of
// that folder, "." and ".." are folders themselves, and a port called a.usb would collide with the
// ids file of port a.
bool validPortName(const QString& name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..") && !name.endsWith(QLatin1String(".usb"));
}

bool validUsbIds(const QString& ids)
{
    const QStringList parts = ids.split(QLatin1Char(':'));
    if (parts.size() != 2)
        return false;
    for (const QString& part : parts) {
        bool ok = false;
        part.toUInt(&ok, 16);
        // The length is checked as well because toUInt alone would also take "483" or "00000483".
        if (part.size() != 4 || !ok)
            return false;
    }
    return true;
}

} // namespace

// The members are filled in as the checks go along, so after UsageError or Done some are set and
// others are not; use them only after Run.
SimOptions::Outcome SimOptions::parse(const QStringList& arguments)
{
    // Both streams buffer their text and flush it when they are destroyed, that is when parse
    // returns.
    QTextStream out(stdout);
    QTextStream err(stderr);

    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromLatin1(Description));
    parser.addHelpOption();
    parser.addVersionOption();

    // An option with a value name, here k1|k2, takes a value; one declared without it is a plain
    // switch, read with isSet alone. Defaults mentioned in the help texts are repeated by hand and
    // have to be changed together with the code.
    const QCommandLineOption modelOption(QStringLiteral("model"),
                                         QStringLiteral("Gauge model: k1 (Tuvo-K1, default) or k2 (Tuvo-K2)."),
                                         QStringLiteral("k1|k2"),
                                         QStringLiteral("k1"));
    // No default is given to the parser, because it depends on the model, which is known only
    // after parsing. The same holds for the port name below.
    const QCommandLineOption serialOption(
        QStringLiteral("serial"),
        QStringLiteral("Serial number (k1: text of up to 16 bytes, default 1701; k2: 0 to 16777215, default 2042)."),
        QStringLiteral("N"));
    const QCommandLineOption portOption(
        QStringLiteral("port"),
        QStringLiteral("Port name in the simulated-ports folder (default: <model>-<serial>)."),
        QStringLiteral("NAME"));
    const QCommandLineOption usbOption(QStringLiteral("usb"),
                                       QStringLiteral("USB ids written to NAME.usb (default 0483:5740, a gauge)."),
                                       QStringLiteral("VVVV:PPPP"));
    const QCommandLineOption recordingOption(
        QStringLiteral("recording"),
        QStringLiteral("The gauge is recording at start-up (with --record-length: since that many simulated seconds; "
                       "otherwise its program starts now)."));
    const QCommandLineOption lengthOption(
        QStringLiteral("record-length"),
        QStringLiteral(
            "Memory holds that many seconds of the built-in well test (run in hole, draw-down, build-up, pull out)."),
        QStringLiteral("SECONDS"));
    const QCommandLineOption fileOption(QStringLiteral("from-file"),
                                        QStringLiteral("Memory, cyclogram and calibration come from this data file."),
                                        QStringLiteral("PATH"));
    const QCommandLineOption scaleOption(
        QStringLiteral("time-scale"),
        QStringLiteral("Simulated seconds per real second while recording (default 1)."),
        QStringLiteral("N"));
    const QCommandLineOption silentOption(QStringLiteral("silent-after"),
                                          QStringLiteral("Fault: answer N requests, then nothing more."),
                                          QStringLiteral("N"));
    const QCommandLineOption dropOption(QStringLiteral("drop-every"),
                                        QStringLiteral("Fault: carry out every Nth request but lose its reply."),
                                        QStringLiteral("N"));
    const QCommandLineOption wrongOption(QStringLiteral("wrong-code-every"),
                                         QStringLiteral("Fault: answer every Nth request with another command code."),
                                         QStringLiteral("N"));
    const QCommandLineOption chunkedOption(
        QStringLiteral("chunked"),
        QStringLiteral("Fault: send replies in pieces (of 8 bytes unless --chunk-size), 2 ms apart."));
    const QCommandLineOption chunkSizeOption(QStringLiteral("chunk-size"),
                                             QStringLiteral("Fault: send replies in pieces of B bytes, 2 ms apart."),
                                             QStringLiteral("B"));
    const QCommandLineOption delayOption(
        QStringLiteral("reply-delay"),
        QStringLiteral("Wait MS milliseconds before every reply: 1 or 2 is what a USB adapter adds, more "
                       "is a slow gauge."),
        QStringLiteral("MS"));
    const QCommandLineOption busyOption(
        QStringLiteral("busy"),
        QStringLiteral(
            "Fault: after every sector erase and cyclogram write, report busy for K polls of the busy flag."),
        QStringLiteral("K"));
    const QCommandLineOption unplugOption(
        QStringLiteral("unplug-after"),
        QStringLiteral("Fault: unplug (remove the link, close the pseudo-terminal, exit) after answering N requests."),
        QStringLiteral("N"));
    const QCommandLineOption badCrcOption(
        QStringLiteral("bad-crc-pages"),
        QStringLiteral("Fault: these recorded pages (from 0, e.g. 3,7,10-12) read back with a damaged CRC."),
        QStringLiteral("LIST"));
    const QCommandLineOption differsOption(
        QStringLiteral("cyclogram-differs-once"),
        QStringLiteral("Fault: the first cyclogram read after the first write differs from what was written."));
    // Not to be confused with --clock-offset: this one spoils the first clock write, the other
    // sets where the clock starts.
    const QCommandLineOption clockOffOption(
        QStringLiteral("clock-off"),
        QStringLiteral("Fault: the first clock write sets the clock N seconds off."),
        QStringLiteral("N"));
    const QCommandLineOption clockOffsetOption(
        QStringLiteral("clock-offset"),
        QStringLiteral("The clock starts N seconds ahead of the computer's (behind when N is negative)."),
        QStringLiteral("N"));
    const QCommandLineOption refuseOption(
        QStringLiteral("refuse-clock"), QStringLiteral("Fault: refuse every clock write (result 0, clock unchanged)."));
    const QCommandLineOption verboseOption(
        QStringLiteral("verbose"), QStringLiteral("Log every request and reply in hexadecimal on standard error."));
    // An option missing from this list would be reported as unknown when used.
    parser.addOptions({modelOption,     serialOption,      portOption,   usbOption,    recordingOption, lengthOption,
                       fileOption,      scaleOption,       silentOption, dropOption,   wrongOption,     chunkedOption,
                       chunkSizeOption, delayOption,       busyOption,   unplugOption, badCrcOption,    differsOption,
                       clockOffOption,  clockOffsetOption, refuseOption, verboseOption});

    const auto usage = [&](const QString& message) {
        err << message << "\n(see --help)\n";
        return Outcome::UsageError;
    };

    // parse, unlike process, neither exits the program on an error nor answers --help and
    // --version itself, so all three are handled here and the caller gets an Outcome.
    if (!parser.parse(arguments))
        return usage(parser.errorText());
    // Answered before any value is checked, so --help still works beside a wrong --model. An
    // unknown option has already failed above.
    if (parser.isSet(QStringLiteral("version"))) {
        out << QCoreApplication::applicationName() << " " << VANDREL_PROGRAM_VERSION << "\n";
        return Outcome::Done;
    }
    if (parser.isSet(QStringLiteral("help"))) {
        out << parser.helpText();
        return Outcome::Done;
    }
    // The gauge takes options only; this catches slips such as "k2" typed without --model.
    if (!parser.positionalArguments().isEmpty())
        return usage(QStringLiteral("unexpected argument: %1").arg(parser.positionalArguments().first()));

    model = GaugeModel::find(parser.value(modelOption));
    if (!model)
        return usage(QStringLiteral("unknown model: %1 (k1 or k2)").arg(parser.value(modelOption)));

    serial = parser.isSet(serialOption) ? parser.value(serialOption) : model->defaultSerial;
    if (model->descriptorLayout == GaugeModel::DescriptorLayout::Long) {
        // The limit counts UTF-8 bytes, not characters: 16 ASCII letters fit, but 9 Cyrillic
        // letters take 18 bytes and are refused.
        if (serial.isEmpty() || serial.toUtf8().size() > 16 || serial.contains(QChar(0)))
            return usage(QStringLiteral("a Tuvo-K1 serial number is a text of 1 to 16 bytes"));
    } else {
        // The number is only checked here; serial keeps the text as typed, so 0042 keeps its zeros
        // in the default port name.
        bool ok = false;
        const uint number = serial.toUInt(&ok);
        // The descriptor reply carries three bytes of the number.
        if (!ok || number > 0xFFFFFF)
            return usage(QStringLiteral("a Tuvo-K2 serial number is a number from 0 to 16777215"));
    }

    portName = parser.isSet(portOption) ? parser.value(portOption) : model->id + QLatin1Char('-') + serial;
    // The default name is checked too: a Tuvo-K1 serial such as A/7 passes the test above but
    // cannot be a file name, so it needs an explicit --port.
    if (!validPortName(portName))
        return usage(QStringLiteral("not a port name: %1 (a file name, not ending in .usb)").arg(portName));
    if (parser.isSet(usbOption))
        usbIds = parser.value(usbOption).toLower();
    if (!validUsbIds(usbIds))
        return usage(QStringLiteral("--usb wants VVVV:PPPP in hexadecimal, got %1").arg(usbIds));
    portsDir = SerialPortCatalog::simulatedPortsDir();

    recording = parser.isSet(recordingOption);
    // hasRecordLength records that the option was given, so a length of 0 differs from no length
    // at all.
    if (parser.isSet(lengthOption)) {
        bool ok = false;
        recordLength = parser.value(lengthOption).toUInt(&ok);
        if (!ok)
            return usage(QStringLiteral("--record-length wants seconds"));
        hasRecordLength = true;
    }
    // The option has no default, so an empty text means that no file was asked for.
    fromFile = parser.value(fileOption);
    if (hasRecordLength && !fromFile.isEmpty())
        return usage(QStringLiteral("--record-length and --from-file both fill the memory: choose one"));
    if (parser.isSet(scaleOption)) {
        bool ok = false;
        timeScale = parser.value(scaleOption).toDouble(&ok);
        if (!ok || !(timeScale > 0) || timeScale > 1e7)
            return usage(QStringLiteral("--time-scale wants a number above 0"));
    }

    // Each row ties an option to its smallest allowed value and the member it fills; a new
    // whole-number option needs only a row here besides its declaration. The minimum is 0 where
    // none is a meaningful answer, as in --silent-after 0, which answers nothing, and 1 where N is
    // a period, since there is no "every 0th" request.
    const struct
    {
        const QCommandLineOption& option;
        int minimum;
        int* value;
    } counts[] = {
        {silentOption, 0, &silentAfter},
        {dropOption, 1, &dropEvery},
        {wrongOption, 1, &wrongCodeEvery},
        {chunkSizeOption, 1, &chunkSize},
        {delayOption, 0, &replyDelayMs},
        {busyOption, 0, &busyPolls},
        {unplugOption, 1, &unplugAfter},
    };
    for (const auto& count : counts) {
        // Options that were not given are skipped, which leaves their members at the defaults.
        if (parser.isSet(count.option) && !parseCount(parser.value(count.option), count.minimum, count.value))
            return usage(QStringLiteral("--%1 wants a whole number of at least %2")
                             .arg(count.option.names().first())
                             .arg(count.minimum));
    }
    // Has to follow the table, so that an explicit size wins: --chunked alone gives 8, --chunked
    // --chunk-size 3 gives 3.
    if (parser.isSet(chunkedOption) && chunkSize == 0)
        chunkSize = 8;
    if (parser.isSet(badCrcOption) && !parsePageList(parser.value(badCrcOption), &damagedPages))
        return usage(QStringLiteral("--bad-crc-pages wants page numbers and ranges, such as 3,7,10-12"));
    cyclogramDiffersOnce = parser.isSet(differsOption);
    if (parser.isSet(clockOffOption)) {
        bool ok = false;
        clockOffset = parser.value(clockOffOption).toLongLong(&ok);
        // Parsed as 64 bits and then limited to 2147483647 seconds, about 68 years, either way:
        // 3000000000 is a valid number here and is refused by the limit.
        if (!ok || std::abs(clockOffset) > 0x7FFFFFFF)
            return usage(QStringLiteral("--clock-off wants seconds, such as 30 or -30"));
    }
    if (parser.isSet(clockOffsetOption)) {
        bool ok = false;
        clockStartOffset = parser.value(clockOffsetOption).toLongLong(&ok);
        if (!ok || std::abs(clockStartOffset) > 0x7FFFFFFF)
            return usage(QStringLiteral("--clock-offset wants seconds, such as 3600 or -3600"));
    }
    refuseClock = parser.isSet(refuseOption);
    verbose = parser.isSet(verboseOption);
    return Outcome::Run;
}
