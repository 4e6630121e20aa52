#include "host/database/schema_builder.h"

#include "host/database/sql_runner.h"
#include "host/database/sql_script.h"
#include "host/database/table_writer.h"

#include "platform/crypto/password_hash.h"
#include "platform/data/dialect/own_tables_scope.h"
#include "platform/error/database_error.h"

#include <QCryptographicHash>

namespace hostdb {

namespace {

struct ErrorMessage {
    const char* pattern; // LIKE pattern, case-sensitive
    const char* message;
    int priority;
};

// Both the Oracle codes (raised by the dialect and by code written for Oracle) and SQLite's own
// texts, since the engine's message reaches the user unchanged.
constexpr ErrorMessage errorMessages[] = {
    {"%ORA-00001%", "Registro já cadastrado. Verifique os dados informados.", 10},
    {"%UNIQUE constraint failed%", "Registro já cadastrado. Verifique os dados informados.", 10},
    {"%ORA-01400%", "Campo obrigatório não informado.", 10},
    {"%NOT NULL constraint failed%", "Campo obrigatório não informado.", 10},
    {"%ORA-02291%", "Registro relacionado não encontrado.", 10},
    {"%ORA-02292%", "O registro não pode ser excluído: existem registros dependentes.", 10},
    {"%FOREIGN KEY constraint failed%", "Operação não permitida: o registro está relacionado a outros dados.", 20},
    {"%ORA-01979%", "Senha do perfil de acesso ao sistema inválida. Contate o administrador do sistema.", 10},
    {"%ORA-01017%", "Usuário ou senha inválidos.", 10},
    {"%ORA-01722%", "Número inválido.", 10},
    {"%ORA-01843%", "Data inválida.", 10},
    {"%ORA-01858%", "Data inválida.", 10},
    {"%ORA-01861%", "Data inválida.", 10},
    {"%ORA-00054%", "Registro bloqueado por outro usuário. Tente novamente em instantes.", 10},
    {"%database is locked%", "Banco de dados ocupado por outro processo. Tente novamente em instantes.", 10},
    {"%ORA-00942%", "Tabela ou visão inexistente. Verifique a versão do banco de dados.", 30},
    // What the dialect refuses, by Oracle's codes: statements, functions and characters that are
    // not Oracle's SQL, constructs it does not build, and dates it cannot read.
    {"%ORA-00900%", "Comando SQL inválido ou não suportado.", 30},
    {"%ORA-00904%", "Função ou coluna inexistente no comando SQL.", 30},
    {"%ORA-00911%", "Caractere inválido no comando SQL.", 30},
    {"%ORA-01031%", "Privilégios insuficientes para esta operação.", 30},
    {"%ORA-01821%", "Formato de data não reconhecido.", 10},
    {"%ORA-01839%", "Data inválida.", 10},
    {"%ORA-01841%", "Data inválida.", 10},
    {"%ORA-01846%", "Dia da semana inválido.", 10},
    {"%ORA-01847%", "Data inválida.", 10},
    {"%ORA-01849%", "Hora inválida.", 10},
    {"%ORA-01850%", "Hora inválida.", 10},
    {"%ORA-01851%", "Hora inválida.", 10},
    {"%ORA-01852%", "Hora inválida.", 10},
    {"%ORA-01899%", "Unidade de data inválida.", 10},
    {"%no such table%", "Tabela ou visão inexistente. Verifique a versão do banco de dados.", 30},
    {"%ORA-03113%", "A conexão com o banco de dados foi perdida. Entre novamente no sistema.", 10},
    {"%ORA-12541%", "Servidor de banco de dados indisponível.", 10},
    {"%CTB_ONLINE%", "Inconsistências na contabilização on-line. Verifique o relatório de inconsistências contábeis.", 50},
};

} // namespace

void SchemaBuilder::build(const QString& rolePassword)
{
    // The builder writes the dialect's own tables (the routines, the role), out of users' reach.
    const data::dialect::OwnTablesScope ownTables;
    createTables();
    loadRoutines();
    setRolePassword(rolePassword);
    loadErrorMessages();
}

void SchemaBuilder::createTables()
{
    SqlRunner runner(connection_);
    for (const QString& statement : SqlScript::statements(SqlScript::resource(QStringLiteral(":/hostdb/sql/schema.sql")))) {
        try {
            runner.run(statement);
        } catch (const data::DatabaseError& e) {
            throw data::DatabaseError(e.message() + QStringLiteral("\nin: ") + statement.section(u'\n', 0, 0));
        }
    }
}

void SchemaBuilder::loadRoutines()
{
    SqlRunner runner(connection_);
    const auto routines = SqlScript::routines(SqlScript::resource(QStringLiteral(":/hostdb/sql/routines.sql")));
    for (const RoutineDefinition& routine : routines) {
        runner.run(QStringLiteral("DELETE FROM SYS_ROUTINE WHERE NAME = :1"), {routine.name});
        runner.run(QStringLiteral("INSERT INTO SYS_ROUTINE (NAME, KIND, ARG_COUNT, BODY) VALUES (:1, :2, :3, :4)"),
                   {routine.name, routine.kind, routine.argCount, routine.body});
    }
}

void SchemaBuilder::setRolePassword(const QString& password)
{
    SqlRunner runner(connection_);
    runner.run(QStringLiteral("DELETE FROM SYS_ROLE WHERE NAME = :1"), {roleName});
    runner.run(QStringLiteral("INSERT INTO SYS_ROLE (NAME, PASSWORD_HASH) VALUES (:1, :2)"),
               {roleName, passwordHash(password)});
}

void SchemaBuilder::loadErrorMessages()
{
    TableWriter messages(connection_, QStringLiteral("ORVEL.MENSAGEM_ERRO"),
                         {QStringLiteral("ID_MENSAGEM"), QStringLiteral("PADRAO"), QStringLiteral("MENSAGEM"),
                          QStringLiteral("PRIORIDADE")});
    int id = 0;
    for (const ErrorMessage& m : errorMessages)
        messages.add({++id, QString::fromUtf8(m.pattern), QString::fromUtf8(m.message), m.priority});
}

QString SchemaBuilder::passwordHash(const QString& password)
{
    // The dialect hands the role check the SHA-256 of the password (the password itself never
    // enters a statement's text); what the database keeps is a salted PBKDF2 of that.
    const QByteArray sent = QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Sha256).toHex();
    return crypto::PasswordHash::create(sent);
}

} // namespace hostdb
