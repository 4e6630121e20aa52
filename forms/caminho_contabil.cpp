/*
 * Records accounting inconsistencies through a database package, shows them in a modal window if
 * the query returns rows, and clears them again. Each database step is a block run by
 * executaBloco. An exception from the window step is parked in falha, so that libera and the
 * clearing block still run before it is raised again.
 */
#include "forms/caminho_contabil.h"

#include "forms/u_processarcontabilizacaoinconsistencia.h"
#include "platform/error/database_error.h"
#include "platform/data/query.h"
#include "platform/ui/application.h"

#include <exception>

namespace {

// One PL/SQL block on a query of its own, freed afterwards.
void executaBloco(const QStringList& partes)
{
    data::Query bloco;
    bloco.setDatabaseName(QStringLiteral("Data_Base"));
    // The parts are joined with nothing between them, so the leading spaces in the callers'
    // strings are what separates BEGIN from the statement after it.
    bloco.setSql({partes.join(QString())});
    bloco.execSql();
}

void libera(TF_ProcessarContabilizacaoInconsistencia* form)
{
    // Null when creating the window itself failed.
    if (!form)
        return;
    if (ui::Application* application = ui::Application::instance()) {
        application->release(form);
    } else {
        form->runDestroy();
        form->deleteLater();
    }
}

} // namespace

void ExecutaCaminhoContabil(const QString& mensagem)
{
    Q_UNUSED(mensagem);
    executaBloco({QStringLiteral("BEGIN"), QStringLiteral("  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.grava_inconsistencia;"),
                  QStringLiteral("END;")});

    TF_ProcessarContabilizacaoInconsistencia* form = nullptr;
    std::exception_ptr falha;
    try {
        ui::Application* application = ui::Application::instance();
        form = application ? application->create<TF_ProcessarContabilizacaoInconsistencia>()
                           : new TF_ProcessarContabilizacaoInconsistencia;
        form->runCreate();
        F_ProcessarContabilizacaoInconsistencia = form;
        // Closed first so that open runs the query afresh and sees the rows just recorded.
        form->Q_Inconsistencia.close();
        form->Q_Inconsistencia.open();
        if (!form->Q_Inconsistencia.eof())
            form->showModal();
    } catch (...) {
        falha = std::current_exception();
    }

    libera(form);
    try {
        executaBloco({QStringLiteral("BEGIN"), QStringLiteral("  ORVEL_FIS.PKG_INCONSISTENCIA_CONTABIL.zera_inconsistencia;"),
                      QStringLiteral("  DELETE ORVEL_FIS.INCONSISTENCIA_CONTABILIZACAO;"), QStringLiteral("END;")});
    } catch (const std::exception& limpeza) {
        if (!falha)
            throw;
        // Neither failure is lost: the first one's text leads.
        QString primeira;
        // A stored exception can be read only by throwing it again; one not derived from
        // std::exception leaves primeira empty.
        try {
            std::rethrow_exception(falha);
        } catch (const std::exception& e) {
            primeira = ui::messageOf(e);
        } catch (...) {
        }
        throw data::DatabaseError(primeira + QStringLiteral("\n") + ui::messageOf(limpeza));
    }
    if (falha)
        std::rethrow_exception(falha);
}
