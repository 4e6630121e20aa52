/*
 * Collects printer bytes in a temporary file and hands them to a print queue as one raw job.
 * open() asks about the destination before creating the spool, writes go to the spool alone, and
 * finish() submits it. The spool pointer is the shared state: a successful open() sets it, and
 * both finish() and close() empty it. checkDestination() and submit() exist in two builds, on
 * libcups or on the lp command, with one contract: a non-empty reason or a job id of 0 means
 * failure.
 */
#include "platform/matrix/raw_print_device.h"

#include <QDir>
#include <QTemporaryFile>

#ifdef ERP_HAVE_CUPS
#include <cups/cups.h>
#else
#include <QProcess>
#endif

namespace matrix {

namespace {

// For messages only; the empty name itself must still reach CUPS or lp handling, where it selects
// the default destination.
QString queueName(const QString& queue)
{
    return queue.isEmpty() ? QStringLiteral("padrão") : queue;
}

#ifdef ERP_HAVE_CUPS

// The destination as the scheduler sees it now; empty when it can take a job, else why not.
QString checkDestination(const QString& queue)
{
    const QByteArray name = queue.toUtf8();
    // A null name asks for the default destination. The result belongs to the caller and is freed
    // below.
    cups_dest_t* dest = cupsGetNamedDest(CUPS_HTTP_DEFAULT, name.isEmpty() ? nullptr : name.constData(), nullptr);
    if (!dest) {
        const ipp_status_t status = cupsLastError();
        // No destination but no real error means that the queue does not exist; any other status
        // means that the scheduler could not answer.
        if (status == IPP_STATUS_OK || status == IPP_STATUS_ERROR_NOT_FOUND) {
            if (queue.isEmpty())
                return QStringLiteral("nenhuma impressora padrão configurada");
            return QStringLiteral("a impressora \"%1\" não existe").arg(queue);
        }
        return QStringLiteral("o serviço de impressão não respondeu (%1)").arg(QString::fromUtf8(cupsLastErrorString()));
    }
    const char* state = cupsGetOption("printer-state", dest->num_options, dest->options);
    const char* accepting = cupsGetOption("printer-is-accepting-jobs", dest->num_options, dest->options);
    QString why;
    if (state && qstrcmp(state, "5") == 0)
        why = QStringLiteral("a impressora \"%1\" está parada").arg(QString::fromUtf8(dest->name));
    else if (accepting && qstrcmp(accepting, "false") == 0)
        why = QStringLiteral("a impressora \"%1\" não está aceitando trabalhos").arg(QString::fromUtf8(dest->name));
    // The reason already holds its own copy of dest->name, so the destination can go before the
    // return.
    cupsFreeDests(1, dest);
    return why;
}

// Sends the file as one raw job; the job's id, or 0 with *why set.
int submit(const QString& queue, const QString& title, const QString& file, QString* why)
{
    if (QString refused = checkDestination(queue); !refused.isEmpty()) {
        *why = refused;
        return 0;
    }
    QByteArray name = queue.toUtf8();
    if (name.isEmpty()) {
        // cupsPrintFile() needs a queue name, so the default is looked up here and copied out of
        // the library's storage.
        const char* fallback = cupsGetDefault();
        name = fallback ? QByteArray(fallback) : QByteArray();
    }
    cups_option_t* options = nullptr;
    const int count = cupsAddOption("raw", "true", 0, &options);
    const int id = cupsPrintFile(name.constData(), QFile::encodeName(file).constData(), title.toUtf8().constData(),
                                 count, options);
    cupsFreeOptions(count, options);
    if (id == 0)
        *why = QStringLiteral("a impressora \"%1\" recusou o trabalho (%2)")
                   .arg(queueName(queue), QString::fromUtf8(cupsLastErrorString()));
    return id;
}

#else

// Nothing is asked in this build: a missing or stopped queue shows only when finish() runs lp.
QString checkDestination(const QString&)
{
    return {};
}

int submit(const QString& queue, const QString& title, const QString& file, QString* why)
{
    QStringList args{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"), title};
    if (!queue.isEmpty())
        args << QStringLiteral("-d") << queue;
    args << file;
    QProcess lp;
    lp.start(QStringLiteral("lp"), args);
    // Blocks without a time limit until lp ends, because finish() deletes the spool file soon
    // after this returns.
    if (!lp.waitForStarted() || !lp.waitForFinished(-1) || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        const QString reason = QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        *why = QStringLiteral("a impressora \"%1\" recusou o trabalho (%2)")
                   .arg(queueName(queue), reason.isEmpty() ? lp.errorString() : reason);
        return 0;
    }
    // The id that lp prints is not read; 1 only tells finish() that the job was accepted.
    return 1;
}

#endif

} // namespace

RawPrintDevice::RawPrintDevice(const QString& queue, const QString& title, QObject* parent)
    : QIODevice(parent), queue_(queue), title_(title)
{
}

RawPrintDevice::~RawPrintDevice()
{
    close();
}

bool RawPrintDevice::open(OpenMode mode)
{
    // An exact comparison: WriteOnly combined with another flag, such as Text, is refused too.
    if (mode != WriteOnly) {
        setErrorString(QStringLiteral("uma impressão só pode ser escrita"));
        return false;
    }
    // Said before any page is produced: a clerk learns of a stopped queue at once.
    if (const QString why = checkDestination(queue_); !why.isEmpty()) {
        setErrorString(why);
        return false;
    }
    // Held locally until it opens, so a failure leaves spool_ as it was.
    auto spool = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/erp-print-XXXXXX.escp"));
    if (!spool->open()) {
        setErrorString(QStringLiteral("não foi possível guardar a impressão em arquivo temporário: %1")
                           .arg(spool->errorString()));
        return false;
    }
    spool_ = std::move(spool);
    return QIODevice::open(mode);
}

bool RawPrintDevice::finish()
{
    // Without a spool there is nothing to send and this counts as success, so a second finish()
    // submits no second job.
    if (!spool_)
        return true;
    // The local owner removes the temporary file on every return below, but not before submit()
    // has used it.
    std::unique_ptr<QTemporaryFile> spool = std::move(spool_);
    // The base close, since this class's close() would drop the job. It comes before the error
    // messages below because QIODevice::close() clears the error string.
    QIODevice::close();
    // submit() passes the file by name, so buffered bytes must be in the file first.
    if (!spool->flush()) {
        setErrorString(QStringLiteral("não foi possível guardar a impressão em arquivo temporário: %1")
                           .arg(spool->errorString()));
        return false;
    }
    QString why;
    jobId_ = submit(queue_, title_, spool->fileName(), &why);
    if (jobId_ == 0) {
        setErrorString(why);
        return false;
    }
    return true;
}

void RawPrintDevice::close()
{
    spool_.reset();
    if (isOpen())
        QIODevice::close();
}

qint64 RawPrintDevice::writeData(const char* data, qint64 size)
{
    // A partial write counts as a failure, as the job would lack bytes.
    if (!spool_ || spool_->write(data, size) != size) {
        setErrorString(QStringLiteral("não foi possível guardar a impressão em arquivo temporário: %1")
                           .arg(spool_ ? spool_->errorString() : QString()));
        return -1;
    }
    return size;
}

} // namespace matrix
