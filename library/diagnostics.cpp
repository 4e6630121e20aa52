#include "hostapi/diagnostics.h"

#include "json/udedadosparajson.h"
#include "library/shared_objects.h"

#include <QByteArray>
#include <QString>

#include <cstring>

namespace {

struct Topic {
    const char* name;
    QString (*text)();
};

// One line per topic.
constexpr Topic topics[] = {
    {"bankslip", &CatalogoCamposJSON},
    {"language", &library::languageDiagnostic},
};

// Holds the last answer: the caller's pointer stays valid until the next call.
QByteArray lastAnswer;

} // namespace

extern "C" const char* ExpedicaoDiagnostic(const char* topic)
{
    lastAnswer.clear();
    if (topic) {
        for (const Topic& candidate : topics) {
            if (std::strcmp(candidate.name, topic) == 0) {
                lastAnswer = candidate.text().toUtf8();
                break;
            }
        }
    }
    return lastAnswer.constData();
}
