/*
 * Supplies tests with a small service catalogue and the module parsed from it, so that they need
 * none of the embedded ones. The text from fixtureCatalogue() goes through
 * CatalogueModule::parse() with default settings, and each call of fixtureModule() hands the
 * caller a new module. Keep that module for as long as descriptors taken from it are in use.
 */
#pragma once

#include "services/catalogue_module.h"

#include <memory>

// A small catalogue that exercises every value kind and flag of the message class rule.
namespace soaptest {

inline QByteArray fixtureCatalogue()
{
    // One tab-separated record per line, and order matters: prop lines belong to the class above
    // them, and an element must follow its base. Tests rely on the property order and flags of
    // Pedido2, where only Observacao (4) and SemFlags (0) lack the optional bit 1.
    return "unit\tFixture\n"
           "ns\tT\turn:fixture\n"
           "ns\tA\turn:arrays\n"
           "port\tIPedidos\t{11111111-2222-3333-4444-555555555555}\tT\tutf-8\t${T}/IPedidos/%operationName%\tdocument\n"
           "op\tEnviar\tPedido\n"
           "arg\tpedido\tPedido2\tin\n"
           "arg\tquantidade\tint\tin\n"
           "method\t[ReturnName=\"EnviarResult\"]\t5\n"
           "param\tpedido\t[Namespace=\"${T}\"]\t4\n"
           "param\tEnviarResult\t[Namespace=\"${T}\"]\t4\n"
           "enum\tCor\tT\tCor\tAzul,Verde,Poupança\n"
           "array\tArrayOfItem\tT\tArrayOfItem\tItem2\n"
           "array\tArrayOfstring\tA\tArrayOfstring\tstring\n"
           "array\tArrayOfCor\tT\tArrayOfCor\tCor\n"
           "class\tItem2\tT\tItem\n"
           "prop\tNome\tstring\t5\n"
           "prop\tQuando\tdateTime\t1\n"
           "prop\tValor\tdecimal\t1\n"
           "element\tItem\tItem2\n"
           "class\tPedido2\tT\tPedido\n"
           "prop\tAgendado\tdateTime\t5\n"
           "prop\tCliente\tItem2\t5\n"
           "prop\tCodigo\tint\t1\n"
           "prop\tCor\tCor\t1\n"
           "prop\tCores\tArrayOfCor\t5\n"
           "prop\tItens\tArrayOfItem\t5\n"
           "prop\tObservacao\tstring\t4\n"
           "prop\tSemFlags\tshort\t0\n"
           "prop\tTags\tArrayOfstring\t5\n"
           "prop\tTotal\tdecimal\t5\n"
           "itemname\tPedido2\tItens\t[ArrayItemName=\"Item\"]\n"
           "itemname\tPedido2\tTags\t[ArrayItemName=\"string\"]\n"
           "element\tPedido\tPedido2\n"
           "class\trequestTO\tT\trequestTO\n"
           "prop\tcontext\tstring\t9\n"
           "prop\tfields\tArrayOfItem\t15\n"
           "itemname\trequestTO\tfields\t[ArrayItemName=\"fields\"]\n";
}

inline std::unique_ptr<services::CatalogueModule> fixtureModule()
{
    return services::CatalogueModule::parse(fixtureCatalogue(), services::CatalogueSettings());
}

} // namespace soaptest
