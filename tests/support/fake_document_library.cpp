/*
 * Answers a workshop's document requests from maps and lists in memory. The constructor ties each
 * route to a method, which finds its document through documentOf() and builds the answer from what
 * is stored at that moment, so a change made by one request, or by the test through `documents`,
 * shows in the next. Refusals are thrown as answers from wherever they are found.
 */
#include "support/fake_document_library.h"

#include "core/lists.h"
#include "core/sha256.h"

namespace dizur {
namespace {

constexpr int pageSize = 50;

QString serverDigest(const Json& json)
{
    QByteArray ascii;
    for (const QChar unit : json.encode()) {
        if (unit.unicode() < 0x7f)
            ascii += unit.toLatin1();
        else
            ascii += "\\u" + QByteArray::number(unit.unicode(), 16).rightJustified(4, '0');
    }
    return sha256(ascii);
}

} // namespace

FakeDocumentLibrary::FakeDocumentLibrary(StandInServer& server, Id workshop) : m_workshop(workshop)
{
    using Request = const ServerRequest&;
    // The handlers hold this object's address, so it must outlive the last request that the server
    // handles.
    server.on(route("GET"), [this](Request r) { return listing(r.query(u"after_id"_s).toLongLong()); });
    server.on(route("GET", "/*"), [this](Request r) { return documentOf(r).record; });
    server.on(route("GET", "/*/file"), [this](Request r) { return ServerAnswer::bytes(documentOf(r).pdf); });
    server.on(route("GET", "/*/page-text"), [this](Request r) { return pageText(r); });
    // The same answer with its pages blanked, so the version it names is that of the full text.
    server.on(route("GET", "/*/page-text/version"), [this](Request r) { return pageText(r).with("pages", nullptr); });
    server.on(route("GET", "/*/revisions"), [this](Request r) { return revisions(documentOf(r)); });
    server.on(
        route("GET", "/search"), [this](Request r) { return search(r.query(u"q"_s), r.query(u"offset"_s).toInt()); });
    server.on(route("GET", "/inventory-picker"), [this](Request r) { return stockPage(r.query(u"section"_s)); });
    server.on(route("GET", "/upload-limits"), Json::object({{"max_bytes", 1 << 20}}));
    server.on(route("POST", "/upload/pdf"),
        [this](Request r) { return add(r.query(u"title"_s), {}, r.query(u"document_type"_s), r.body); });
    server.on(route("POST", "/*/metadata"), [this](Request r) { return changeMetadata(r); });
    server.on(route("POST", "/*/revisions"), [this](Request r) { return changeRevisions(r); });
    server.on(route("POST", "/*/attach"), [this](Request r) { return changeLinks(r, true); });
    server.on(route("POST", "/*/detach"), [this](Request r) { return changeLinks(r, false); });
}

QString FakeDocumentLibrary::route(const char* verb, const char* tail) const
{
    return QString::fromLatin1(verb) + u" /api/workshops/"_s + intText(m_workshop) + u"/documents"_s
        + QString::fromLatin1(tail);
}

Json FakeDocumentLibrary::add(const QString& title, const QStringList& pages, const QString& type, QByteArray pdf)
{
    // Ids count up from 1, which gives a free one as long as nothing is taken out of `documents`.
    const Id id = Id(documents.size()) + 1;
    if (pdf.isEmpty())
        pdf = "%PDF-1.7 " + title.toUtf8().leftJustified(100);
    const Json record = Json::object({{"id", id}, {"sha256", sha256(pdf)}, {"size_bytes", pdf.size()}, {"title", title},
        {"document_type", type}, {"metadata_token", u'm' + intText(id)}, {"links", Json::array()}});
    documents[id] = {record, pdf, pages, {id}};
    return record;
}

void FakeDocumentLibrary::addStockItem(const QString& section, Id item, const QString& name)
{
    m_stock.append(
        Json::object({{"owner_id", m_workshop}, {"section", section}, {"item_id", item}, {"source_name", name}}));
}

FakeDocumentLibrary::Document& FakeDocumentLibrary::documentOf(const ServerRequest& request)
{
    const auto found = documents.find(request.id(0));
    if (found == documents.end())
        throw ServerAnswer::error(404);
    return found->second;
}

Json FakeDocumentLibrary::listing(Id afterId) const
{
    JsonList items;
    auto next = documents.upper_bound(afterId);
    for (; next != documents.end() && items.size() < pageSize; ++next)
        items.append(next->second.record);
    // With 120 documents, the first page holds ids 1 to 50 and names 50, from which the next
    // request goes on at 51. The last page names null. `items` can't be empty when its last entry
    // is read, since documents remain only after a full page.
    return Json::object({{"items", items}, {"next_after_id", next == documents.end() ? Json() : items.last()["id"]}});
}

Json FakeDocumentLibrary::search(const QString& query, qsizetype offset) const
{
    JsonList hits;
    qsizetype found = 0;
    for (const auto& [id, document] : documents) {
        for (qsizetype page = 0; page < document.pages.size(); ++page) {
            // A page of text that matches is counted even when it is skipped. With an offset of
            // 50, matches 0 to 49 are passed over and number 50 is the first one kept.
            if (!document.pages[page].contains(query, Qt::CaseInsensitive) || found++ < offset)
                continue;
            // Only a match beyond a full page proves that there is more, so a search with exactly
            // 50 matches names no next offset.
            if (hits.size() == pageSize)
                return Json::object({{"items", hits}, {"next_offset", offset + pageSize}});
            hits.append(Json::object({{"document_id", id}, {"page", page + 1}, {"sha256", document.record["sha256"]},
                {"title", document.record["title"]}, {"excerpt", document.pages[page]}}));
        }
    }
    return Json::object({{"items", hits}});
}

Json FakeDocumentLibrary::stockPage(const QString& section) const
{
    return Json::object({{"items", filtered(m_stock, [&](const Json& item) { return item["section"] == section; })}});
}

Json FakeDocumentLibrary::pageText(const ServerRequest& request)
{
    const Document& document = documentOf(request);
    if (document.pages.isEmpty())
        throw ServerAnswer::error(404);
    auto& [source, answer] = m_pageTexts[request.id(0)];
    // The exchange stores the current pages and gives those of the last answer; if they are equal,
    // that answer still holds. A new entry starts with no pages, which can't equal these, as a
    // document without pages was refused above.
    if (std::exchange(source, document.pages) == document.pages)
        return answer;
    Json pages;
    for (const QString& text : document.pages)
        pages.append(Json::object({{"needs_ocr", false}, {"page", pages.size() + 1}, {"text", text}}));
    const Json text = Json::object({{"document_id", document.record["id"]}, {"pages", pages},
        {"sha256", document.record["sha256"]}, {"state", "completed"}});
    // The digest covers the answer before the version is added to it.
    return answer = text.with("text_version", serverDigest(text));
}

Json FakeDocumentLibrary::revisions(const Document& document) const
{
    const QList<Id>& group = document.group;
    // A document alone in its group has no series, generation 0 and token r1; with a second one it
    // gets series 1, generation 1 and r2. Each id in the group must be in `documents`.
    return Json::object({{"series_id", group.size() > 1 ? Json(1) : Json()}, {"generation", group.size() - 1},
        {"active_document_id", group.first()}, {"revision_token", u'r' + intText(group.size())},
        {"items", mapped(group, [this](Id id) { return documents.at(id).record; })}});
}

Json FakeDocumentLibrary::changeMetadata(const ServerRequest& request)
{
    Json& record = documentOf(request).record;
    const QString token = record["metadata_token"].text();
    if (request.json["metadata_token"] != token)
        throw ServerAnswer::error(409, u"Dokumentuppgifterna har ändrats sedan de lästes."_s);
    // The token is set after the merge, so one among the sent fields can't take its place. It
    // grows by a plus each time: m3, m3+, m3++.
    return record.merge(request.json["metadata"]).set("metadata_token", token + u'+');
}

Json FakeDocumentLibrary::changeRevisions(const ServerRequest& request)
{
    Document& document = documentOf(request);
    const Id target = request.json["target_id"].asInt();
    // Taken out first, so that the target is never listed twice. In the group 1, 2, selecting 2
    // gives 2, 1, and any other action puts it last.
    document.group.removeAll(target);
    document.group.insert(request.json["action"] == "select" ? 0 : document.group.size(), target);
    return revisions(document);
}

Json FakeDocumentLibrary::changeLinks(const ServerRequest& request, bool attach)
{
    Json& record = documentOf(request).record;
    // The link token is the same for all links, so that an equal link can be found by comparing
    // whole values.
    const Json link = Json::object({{"section", request.json["section"]}, {"item_id", request.json["item_id"]},
        {"current", true}, {"link_token", "l"}});
    JsonList links = record["links"].items();
    // Attaching twice thus leaves one link, and detaching one that isn't there changes nothing.
    links.removeAll(link);
    if (attach)
        links.append(link);
    return record.set("links", links);
}

} // namespace dizur
