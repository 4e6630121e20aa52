#include "platform/report/pdf_outline.h"

#include "platform/report/report_error.h"

#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include <algorithm>
#include <exception>

namespace report {

namespace {

QPDFObjectHandle text(const QString& s)
{
    return QPDFObjectHandle::newUnicodeString(s.toStdString());
}

// One bookmark and the bookmarks nested under it, as they are linked in the file.
struct Node {
    QPDFObjectHandle item;
    std::vector<size_t> children;
};

// Links `children` (indexes into nodes) under `parent`: First/Last on the parent, Prev/Next and
// Parent on each child; returns how many items lie beneath, open.
int link(std::vector<Node>& nodes, QPDFObjectHandle parent, const std::vector<size_t>& children)
{
    if (children.empty())
        return 0;
    int count = 0;
    for (size_t i = 0; i < children.size(); ++i) {
        QPDFObjectHandle item = nodes[children[i]].item;
        item.replaceKey("/Parent", parent);
        if (i > 0)
            item.replaceKey("/Prev", nodes[children[i - 1]].item);
        if (i + 1 < children.size())
            item.replaceKey("/Next", nodes[children[i + 1]].item);
        const int beneath = link(nodes, item, nodes[children[i]].children);
        if (beneath > 0)
            item.replaceKey("/Count", QPDFObjectHandle::newInteger(-beneath)); // closed: the manifests first
        count += 1;
    }
    parent.replaceKey("/First", nodes[children.front()].item);
    parent.replaceKey("/Last", nodes[children.back()].item);
    return count;
}

void addOutline(QPDF& pdf, const std::vector<OutlineEntry>& entries)
{
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(pdf).getAllPages();
    if (entries.empty() || pages.empty())
        return;
    std::vector<Node> nodes;
    std::vector<size_t> top;
    std::vector<size_t> open; // the last node of each level
    for (const OutlineEntry& e : entries) {
        const size_t page = size_t(std::clamp(e.page, 1, int(pages.size()))) - 1;
        QPDFObjectHandle item = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        item.replaceKey("/Title", text(e.text));
        QPDFObjectHandle dest = QPDFObjectHandle::newArray();
        dest.appendItem(pages[page].getObjectHandle());
        dest.appendItem(QPDFObjectHandle::newName("/Fit"));
        item.replaceKey("/Dest", dest);
        nodes.push_back({item, {}});
        const size_t index = nodes.size() - 1;
        // A level deeper than one below the last entry hangs from the deepest open one.
        const size_t level = std::min(size_t(std::max(e.level, 0)), open.size());
        open.resize(level);
        if (level == 0)
            top.push_back(index);
        else
            nodes[open.back()].children.push_back(index);
        open.push_back(index);
    }
    QPDFObjectHandle outlines = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    outlines.replaceKey("/Type", QPDFObjectHandle::newName("/Outlines"));
    outlines.replaceKey("/Count", QPDFObjectHandle::newInteger(link(nodes, outlines, top)));
    QPDFObjectHandle root = pdf.getRoot();
    root.replaceKey("/Outlines", outlines);
    root.replaceKey("/PageMode", QPDFObjectHandle::newName("/UseOutlines"));
}

void addInfo(QPDF& pdf, const DocumentInfo& info)
{
    QPDFObjectHandle trailer = pdf.getTrailer();
    QPDFObjectHandle dict = trailer.getKey("/Info");
    if (!dict.isDictionary()) {
        dict = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        trailer.replaceKey("/Info", dict);
    }
    const std::pair<const char*, const QString*> fields[] = {
        {"/Title", &info.title}, {"/Author", &info.author}, {"/Subject", &info.subject}};
    for (const auto& [key, value] : fields)
        if (!value->isEmpty())
            dict.replaceKey(key, text(*value));
}

} // namespace

void PdfOutline::write(const QString& source, const QString& destination, const std::vector<OutlineEntry>& entries,
                       const DocumentInfo& info)
{
    const QByteArray from = QFile::encodeName(source);
    const QByteArray to = QFile::encodeName(destination);
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(from.constData());
        addOutline(pdf, entries);
        addInfo(pdf, info);
        QPDFWriter writer(pdf, to.constData());
        writer.write();
    } catch (const std::exception& e) {
        throw ReportError(QStringLiteral("Não foi possível gravar o índice do arquivo PDF: %1")
                              .arg(QString::fromLocal8Bit(e.what())), error::Kind::Io);
    }
}

} // namespace report
