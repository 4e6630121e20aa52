#pragma once

#include "datamodule/grid_localizer.h"

#include "platform/data/database.h"
#include "platform/data/deployment_settings.h"
#include "platform/lang/dispatcher.h"
#include "platform/lang/qt_translations.h"

#include <QObject>
#include <QString>
#include <QStringList>

// The library's shared data module: the one database component every query of the library runs
// on, the language dispatcher of the library's forms and the grid controls' localizer. One
// instance, DataModule_Library, is created when the library loads.
class TDataModule_Library : public QObject {
    Q_OBJECT
public:
    // The deployment's settings give the default connection values and the role password, used
    // only when the library connects by itself.
    explicit TDataModule_Library(const data::DeploymentSettings& settings = data::DeploymentSettings::load(),
                                 QObject* owner = nullptr);
    ~TDataModule_Library() override;

    // Components.
    lang::Dispatcher siLangDispatcher_Main;
    data::Database Database1{QStringLiteral("Data_Base")};
    GridLocalizer cxLocalizer;
    // Qt's own dialogs (file, print, message buttons) in the library's language.
    lang::QtTranslations QtTranslations;

    // Binds Database1 to the host's connection and takes over the host's parameters and
    // language (the data module's part of the DBSync entry point). Errors reach the caller.
    void DBSync(const void* hostHandle);

    // The host's "*BDE*" rows of orvel.orvel_session as name=value lines (each followed by CR LF),
    // deleted from the table.
    QString GetSessionParams();

    // Runs once each time Database1 opens a connection by itself: role, national-language
    // settings and the company of Sender's "DEFAULT COMPANY".
    void Database1AfterConnect(data::Database& Sender);

    // Makes codigo_empresa the current company of the database session.
    void SetEmpresa(double codigo_empresa);

    // The create event: loads the optional translation file of the grid controls.
    void DataModuleCreate();

    // Loads a translation file into cxLocalizer and activates it; false (and the built-in texts
    // kept) when the file cannot be read or parsed.
    bool LoadGridTranslation(const QString& path);

    // The translation file's place: beside the running executable (the host, not the library).
    static QString GridTranslationPath();

    // The list Database1 holds until DBSync: the driver options and the deployment's
    // SERVER NAME, USER NAME and PASSWORD.
    static QStringList DefaultParams(const data::DeploymentSettings& settings);

private:
    QString rolePassword_; // never logged, shown or written into a parameter list
};

// The shared instance, created at load and freed by LibExit.
extern TDataModule_Library* DataModule_Library;
