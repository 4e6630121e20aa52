#include "library/shared_objects.h"

#include "library/control_library.h"

#include "datamodule/u_datamodule_library.h"
#include "forms/u_erro.h"
#include "search/c_pesquisaglobal.h"
#include "search/c_pesquisaglobal2.h"
#include "search/c_pesquisaglobal5.h"
#include "search/c_pesquisaglobal5report.h"

#include "platform/text/regional_settings.h"
#include "platform/ui/application.h"
#include "platform/ui/process_exit.h"

#include <QApplication>

#include <cstdio>
#include <stdexcept>

namespace library {

namespace {

ui::Application* app = nullptr;

template <typename T>
void createShared(T*& global)
{
    global = app->create<T>();
}

// Read the global, empty it, then free the object; an empty global is skipped.
template <typename T>
void freeShared(T*& global)
{
    T* object = global;
    if (!object)
        return;
    global = nullptr;
    app->destroy(object);
}

void createSharedObjects()
{
    // The search dialogs first: F_PesquisaGlobal, F_PesquisaGlobal2, F_PesquisaGlobal5,
    // F_PesquisaGlobal5Report.
    createShared(F_PesquisaGlobal);
    createShared(F_PesquisaGlobal2);
    createShared(F_PesquisaGlobal5);
    createShared(F_PesquisaGlobal5Report);
    createShared(F_Erro);
    createShared(DataModule_Library);
}

void freeSharedObjects()
{
    // The search dialogs first, in their creation order.
    freeShared(F_PesquisaGlobal);
    freeShared(F_PesquisaGlobal2);
    freeShared(F_PesquisaGlobal5);
    freeShared(F_PesquisaGlobal5Report);
    freeShared(F_Erro);
    freeShared(DataModule_Library);
}

void setShortDateFormat()
{
    text::RegionalSettings settings = text::RegionalSettings::current();
    settings.shortDateFormat = QStringLiteral("dd/mm/yyyy");
    text::RegionalSettings::setCurrent(settings);
}

void translateException(const std::exception& error)
{
    if (F_Erro)
        F_Erro->Translate(app, error);
    else
        ui::Application::showException(ui::messageOf(error));
}

} // namespace

ui::Application* application() { return app; }

void LoadLibrary()
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // The library's windows cannot exist without the host's QApplication.
        std::fputs("expedicao: loaded before the host created its QApplication; nothing created\n", stderr);
        return;
    }
    app = new ui::Application();
    ControlLibrary::initialize();
    createSharedObjects();
    setShortDateFormat();
}

void ReleaseSharedObjects()
{
    if (!app || !ControlLibrary::initialized())
        return;
    freeSharedObjects();
    ControlLibrary::finalize();
}

void UnloadLibrary()
{
    ControlLibrary::finalizeCheck();
    if (!app)
        return;
    app->setOnException({});
    // The library is unmapped after this, so no object of its classes may outlive it: while the
    // host's QApplication lives (dlclose), the application object goes, and with it what LibExit
    // did not free (the shared objects of a host that forgot LibExit, windows left open). When the
    // process exits instead, Qt is being torn down and windows can no longer be freed; nothing of
    // the library runs again then.
    if (!QCoreApplication::instance() || ui::ProcessExit::started())
        return;
    freeSharedObjects();
    delete app;
    app = nullptr;
}

QString languageDiagnostic()
{
    return DataModule_Library ? QString::number(DataModule_Library->siLangDispatcher_Main.activeLanguage()) : QString();
}

void BindToHost(const void* hostHandle)
{
    if (!app || !DataModule_Library)
        throw std::runtime_error("DBSync: the library's shared objects do not exist (LibExit was called)");
    app->createHandle();
    app->setOnException(&translateException);
    DataModule_Library->DBSync(hostHandle);
}

} // namespace library
