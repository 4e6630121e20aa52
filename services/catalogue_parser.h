#pragma once

#include "services/catalogue_module.h"

#include <QHash>

#include <string_view>
#include <unordered_map>

namespace services {

// Reads one catalogue file (format in catalogue_module.h) into a CatalogueModule: a first pass
// creates every descriptor in file order, a second resolves the type names that properties and
// array items refer to, so a type may be used before the line that declares it.
class CatalogueParser {
public:
    explicit CatalogueParser(const CatalogueSettings& settings);
    std::unique_ptr<CatalogueModule> parse(const QByteArray& text);

private:
    using Fields = std::vector<std::string_view>;
    struct PendingProperty {
        QString name;
        std::string_view type;
        unsigned flags;
    };
    struct PendingClass {
        soap::ClassType* type;
        std::vector<PendingProperty> properties;
    };
    struct XmlIdentity {
        QString nameSpace;
        QString xmlName;
    };

    void readLine(const Fields& f);
    void readPort(const Fields& f);
    void readOperation(const Fields& f);
    void readArgument(const Fields& f);
    void readMethod(const Fields& f);
    void readParam(const Fields& f);
    void readInfo(const Fields& f, soap::TypeInfo::Kind kind);
    void declareClass(const QString& name, std::unique_ptr<soap::ClassType> type, const XmlIdentity& id);
    void readClass(const Fields& f);
    void readProperty(const Fields& f);
    void readElement(const Fields& f);
    void readItemName(const Fields& f);
    void resolve();
    soap::PropertyInfo propertyFor(const PendingProperty& p) const;
    void addTypeStep(CatalogueModule::TypeStep step, const QString& internalName, const XmlIdentity& id);

    QString text(std::string_view field);         // interned; "-" is empty
    QString expanded(std::string_view field);     // with ${alias} replaced
    QString nameSpace(std::string_view alias) const;
    unsigned flags(std::string_view field) const;
    soap::InterfaceType& currentInterface();
    [[noreturn]] void fail(const std::string& why) const;

    const CatalogueSettings& settings_;
    std::unique_ptr<CatalogueModule> module_;
    int lineNumber_ = 0;
    std::unordered_map<std::string_view, QString> interned_;
    QHash<QString, QString> namespaces_;
    QHash<QString, soap::ClassType*> classes_;
    QHash<QString, soap::TypeInfo*> infos_;
    QHash<const void*, XmlIdentity> identities_;
    std::vector<PendingClass> pendingClasses_;
    std::vector<std::pair<soap::TypeInfo*, std::string_view>> pendingItems_;
};

} // namespace services
