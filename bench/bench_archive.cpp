// The job archive on SQLite: listing an archive of 100,000 runs (all of
// them, and one gauge's), and adding one run to it, the data file's hashing
// and facts apart from the database's part. Prints medians and, per goal,
// the measured value, the goal and their ratio.

#include "archive/Archive.h"
#include "archive/ArchiveConnection.h"
#include "archive/RunFacts.h"
#include "gauges/ToolManager.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Builds a large archive in a temporary folder, then times reads and writes through the Archive
// class. Archive::open() comes first, then fill() puts the rows in over a second connection, since
// it only inserts and needs the tables to exist. Seven rounds list everything and then one gauge's
// runs, and 21 single adds follow on the filled archive. Exit code 1 means a step failed or a full
// list had the wrong length, not that a goal was missed.
constexpr int Runs = 100000;
constexpr int Gauges = 200;

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Stands in for a data file's hash: the SHA-256 of the number's decimal text, as hex. Different
// numbers give different digests, so no two rows share one.
QString digest(int n)
{
    return QString::fromLatin1(QCryptographicHash::hash(QByteArray::number(n), QCryptographicHash::Sha256).toHex());
}

// The runs written straight into the archive's tables in one transaction:
// as many adds one by one would take minutes to build what is measured.
bool fill(const ArchiveLocation& location)
{
    QString error;
    bool done = false;
    {
        QSqlDatabase db = ArchiveConnection::open(location, QStringLiteral("fill"), &error);
        QSqlQuery query(db);
        // From here done carries the first failure forward and skips the later steps. COMMIT is
        // then not sent, and SQLite rolls the open transaction back when the connection closes.
        done = db.isOpen() && query.exec(QStringLiteral("BEGIN"));
        done = done
            && query.prepare(QStringLiteral(
                "INSERT INTO runs (sha256, bytes, path, model, serial, read_at, clock_offset_s, pages, added_at, "
                "resumed, software) VALUES (?, ?, ?, 'Tuvo-K1', ?, ?, 1.5, 28800, ?, 0, 'Vandrel')"));
        // Runs lie half an hour apart, so 100,000 of them spread over about 5.7 years.
        const QDateTime start(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
        for (int n = 0; done && n < Runs; ++n) {
            const QString time = ArchiveRun::timeText(start.addSecs(qint64(n) * 1800));
            // The six values go in the order of the question marks; model, clock offset, pages,
            // resumed and software are fixed in the statement. The time is bound twice, for
            // read_at and added_at.
            query.addBindValue(digest(n));
            query.addBindValue(qint64(7000000));
            query.addBindValue(QStringLiteral("/data/run-%1.kdt").arg(n));
            // Serials go round from 1000 to 1199, which gives each of the 200 gauges 500 runs.
            query.addBindValue(QString::number(1000 + n % Gauges));
            query.addBindValue(time);
            query.addBindValue(time);
            done = query.exec();
        }
        done = done && query.exec(QStringLiteral("COMMIT"));
        if (!done)
            std::fprintf(stderr, "not filled: %s %s\n", qPrintable(error), qPrintable(query.lastError().text()));
    }
    // Must stay outside the block above: Qt wants the database and query objects gone before their
    // connection is removed.
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
    return done;
}

void goal(const char* what, double measured, double limit)
{
    std::printf("goal %s: %.2f ms, goal <= %.0f ms, ratio %.2f\n", what, measured, limit, measured / limit);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir folder;
    QString error;
    const ArchiveLocation location =
        ArchiveLocation::parse(QDir(folder.path()).filePath(QStringLiteral("archive.sqlite")), &error);
    Archive archive(location);
    if (!archive.open() || !fill(location)) {
        std::fprintf(stderr, "%s\n", qPrintable(archive.error()));
        return 1;
    }

    QElapsedTimer timer;
    std::vector<double> all;
    std::vector<double> one;
    QList<ArchiveRun> runs;
    for (int round = 0; round < 7; ++round) {
        timer.start();
        archive.list(ArchiveFilter(), &runs);
        all.push_back(timer.nsecsElapsed() / 1e6);
        // A list that failed or came back short would make its time meaningless.
        if (runs.size() != Runs)
            return 1;
        ArchiveFilter filter;
        // Matches n = 42, 242 and so on up to 99842, so 500 runs.
        filter.serial = QStringLiteral("1042");
        timer.start();
        archive.list(filter, &runs);
        one.push_back(timer.nsecsElapsed() / 1e6);
    }
    // runs still holds the last filtered list, so its size is the one gauge's count.
    std::printf("list of %d runs: %.2f ms; one gauge's %lld runs: %.2f ms (medians of %zu)\n",
                Runs,
                median(all),
                static_cast<long long>(runs.size()),
                median(one),
                all.size());

    std::vector<double> adds;
    for (int n = 0; n < 21; ++n) {
        ArchiveRun run;
        // Numbers from Runs upwards were not used by fill(), so each add is a new run and not a
        // repeat. The digest and the other facts are set before the timer starts, which keeps them
        // out of the figure.
        run.sha256 = digest(Runs + n);
        run.path = QStringLiteral("/data/new-%1.kdt").arg(n);
        run.model = QStringLiteral("Tuvo-K1");
        run.serial = QString::number(1000 + n % Gauges);
        run.readAt = QDateTime::currentDateTimeUtc();
        Archive::Added added = Archive::Added::New;
        timer.start();
        if (!archive.add(&run, &added)) {
            std::fprintf(stderr, "%s\n", qPrintable(archive.error()));
            return 1;
        }
        adds.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::printf("add one run (the database's part): %.2f ms (median of %zu)\n", median(adds), adds.size());
    // For example, a median of 50 ms against the limit of 100 prints a ratio of 0.50; above 1 the
    // goal is missed.
    goal("archive list, 100,000 runs", median(all), 100.0);
    goal("add one run", median(adds), 20.0);
    return 0;
}
