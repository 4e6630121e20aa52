// The delivery map's headless batch (erp-host delivery-map) with a progress: it counts the pages
// printed, and a cancel (what Ctrl+C does on the command line) stops the report after the page it
// was making and leaves every output as it was.
#include "host/delivery_map_batch.h"
#include "host/host_session.h"

#include "host/database/database_creator.h"
#include "platform/ui/progress.h"
#include "tests/support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace {

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(DeliveryMapBatch, CountsThePagesAndACancelLeavesTheOutputsAsTheyWere)
{
    testsupport::TempDir dir;
    hostdb::CreateOptions options;
    options.path = dir.file(QStringLiteral("demo.db"));
    options.demo = true;
    host::HostSession session(hostdb::DatabaseCreator::create(options).path);
    session.loadLibrary();
    session.writeParameters(session.defaultParameters(1, 1));
    session.dbSync();

    host::DeliveryMapBatch::Request request;
    request.company = 0; // every company: the demo's manifests give several pages
    request.from = QDate(2024, 3, 5);
    request.to = QDate(2024, 3, 7);
    request.pdfPath = dir.file(QStringLiteral("mapa.pdf"));
    request.itemsPath = dir.file(QStringLiteral("mapa.tsv"));
    std::vector<int> counted;
    ui::Progress counting([&](int done, int, const QString&) { counted.push_back(done); });
    request.progress = &counting;
    const host::DeliveryMapBatch::Result whole = host::DeliveryMapBatch::run(session, request);
    ASSERT_TRUE(whole.printed()) << whole.error.toStdString() << whole.messages.join(u'|').toStdString();
    ASSERT_GT(whole.pages, 1);
    EXPECT_EQ(counted.back(), whole.pages);
    const QByteArray pdf = contents(request.pdfPath);
    const QByteArray items = contents(request.itemsPath);
    const QStringList files = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);

    ui::Progress cancelling([&](int done, int, const QString&) {
        if (done == 1)
            cancelling.cancel();
    });
    request.progress = &cancelling;
    const host::DeliveryMapBatch::Result stopped = host::DeliveryMapBatch::run(session, request);
    EXPECT_TRUE(stopped.cancelled);
    EXPECT_FALSE(stopped.printed());
    EXPECT_EQ(stopped.pages, 1) << "stopped after the first page";
    EXPECT_EQ(contents(request.pdfPath), pdf);
    EXPECT_EQ(contents(request.itemsPath), items);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), files) << "no half-written file left";
}

} // namespace
