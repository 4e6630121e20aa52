#include "platform/matrix/raw_print_device.h"

#ifdef ERP_HAVE_CUPS
#include <cups/cups.h>
#else
#include <QProcess>
#endif

namespace matrix {

#ifdef ERP_HAVE_CUPS

struct RawPrintDevice::Backend {
    QByteArray destination;
    int jobId = 0;

    QString start(const QString& queue, const QString& title)
    {
        destination = queue.toUtf8();
        if (destination.isEmpty())
            destination = QByteArray(cupsGetDefault() ? cupsGetDefault() : "");
        if (destination.isEmpty())
            return QStringLiteral("nenhuma impressora padrão configurada");
        const QByteArray name = title.toUtf8();
        cups_option_t* options = nullptr;
        const int count = cupsAddOption("raw", "true", 0, &options);
        jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, destination.constData(), name.constData(), count, options);
        cupsFreeOptions(count, options);
        if (jobId == 0)
            return QString::fromUtf8(cupsLastErrorString());
        if (cupsStartDocument(CUPS_HTTP_DEFAULT, destination.constData(), jobId, name.constData(),
                              CUPS_FORMAT_RAW, 1) != HTTP_STATUS_CONTINUE) {
            const QString why = QString::fromUtf8(cupsLastErrorString());
            cupsCancelJob(destination.constData(), jobId);
            jobId = 0;
            return why;
        }
        return {};
    }

    bool write(const char* data, qint64 size)
    {
        return cupsWriteRequestData(CUPS_HTTP_DEFAULT, data, size_t(size)) == HTTP_STATUS_CONTINUE;
    }

    QString finish()
    {
        if (jobId == 0)
            return {};
        jobId = 0;
        if (cupsFinishDocument(CUPS_HTTP_DEFAULT, destination.constData()) != IPP_STATUS_OK)
            return QString::fromUtf8(cupsLastErrorString());
        return {};
    }
};

#else

struct RawPrintDevice::Backend {
    QProcess lp;
    bool running = false;

    QString start(const QString& queue, const QString& title)
    {
        QStringList args{QStringLiteral("-o"), QStringLiteral("raw"), QStringLiteral("-t"), title};
        if (!queue.isEmpty())
            args << QStringLiteral("-d") << queue;
        lp.start(QStringLiteral("lp"), args);
        if (!lp.waitForStarted())
            return lp.errorString();
        running = true;
        return {};
    }

    bool write(const char* data, qint64 size) { return lp.write(data, size) == size; }

    QString finish()
    {
        if (!running)
            return {};
        running = false;
        lp.closeWriteChannel();
        lp.waitForFinished(-1);
        if (lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0)
            return QString::fromLocal8Bit(lp.readAllStandardError()).trimmed();
        return {};
    }
};

#endif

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
    if (mode != WriteOnly) {
        setErrorString(QStringLiteral("uma impressão só pode ser escrita"));
        return false;
    }
    backend_ = std::make_unique<Backend>();
    if (const QString why = backend_->start(queue_, title_); !why.isEmpty()) {
        setErrorString(why);
        backend_.reset();
        return false;
    }
    return QIODevice::open(mode);
}

bool RawPrintDevice::finish()
{
    if (!backend_)
        return true;
    const QString why = backend_->finish();
    backend_.reset();
    QIODevice::close();
    if (!why.isEmpty()) {
        setErrorString(why);
        return false;
    }
    return true;
}

void RawPrintDevice::close()
{
    if (isOpen())
        finish();
}

qint64 RawPrintDevice::writeData(const char* data, qint64 size)
{
    if (!backend_ || !backend_->write(data, size)) {
        setErrorString(QStringLiteral("a fila de impressão recusou os dados"));
        return -1;
    }
    return size;
}

} // namespace matrix
