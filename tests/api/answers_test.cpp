/*
 * Feeds single, hand-written answers to API operations and checks the value or the exact error
 * text that comes out, along with arguments that are refused outright. Most tests set one answer
 * for every route and then run one or more calls against it, so an answer stays in force until the
 * next is set. Calls are kept in tables as functions and start only when the loop invokes them,
 * after their answer is in place. Error checks compare either the bare message or the full text,
 * which puts the kind of error, such as "Bad state: ", in front.
 */
#include "endpoint_table.h"

namespace dizur {

/// What operations make of particular answers, and what they refuse to send.
class AnswersTest : public EndpointTest {
protected:
    // The reply is given whatever the path, so a test that uses this checks how an answer is read,
    // not which address was asked.
    void answer(const ServerAnswer& reply) { server.on(StandInServer::anyRoute, reply); }
};

TEST_F(AnswersTest, TheErrorTextIsTheDetailOrElseTheFallback)
{
    const QString fallback = "Kunde inte läsa lagret (502)";
    // The charset decides how the bytes are read. Plain text without one is read as Latin-1, where
    // the byte e5 is "å", while JSON without one is read as UTF-8, where the same byte is
    // malformed and leads to the fallback. A detail that is not text is written out with its
    // strings and keys unquoted. Null, empty and blank details count as absent, and so does a body
    // that is not an object.
    const std::tuple<QByteArray, QByteArray, QString> cases[] = {
        {"application/json", R"({"detail": "Låst"})", "Låst"},
        {"application/json", R"({"detail": ["a", 1, {"k": null}]})", "[a, 1, {k: null}]"},
        {"text/plain", "{\"detail\": \"L\xe5st\"}", "Låst"},
        {"text/plain; charset=\"UTF-8\"", R"({"detail": "Låst"})", "Låst"},
        {"application/json; charset=iso-8859-1", "{\"detail\": \"L\xe5st\"}", "Låst"},
        {"application/json", "{\"detail\": \"L\xe5st\"}", fallback},
        {"application/json", R"({"detail": null})", fallback},
        {"application/json", R"({"detail": ""})", fallback},
        {"application/json", R"({"detail": " \n"})", fallback},
        {"application/json", R"(["detail"])", fallback},
        {"text/html", "<html>", fallback},
    };
    for (const auto& [type, body, expected] : cases) {
        // The status is the same in every case because the fallback text ends with it.
        answer(ServerAnswer::bytes(body, type, 502));
        EXPECT_EQ(errorOf(api.stock().listInventory(7)).message(), expected) << body.toStdString();
    }
}

TEST_F(AnswersTest, AddressesAreBuiltFromTheBaseAsItStands)
{
    answer(ServerAnswer::ok());
    // One slash at the end of the base is dropped before the path is added, and no more: "/a//"
    // becomes "/a/" and then "/a//health". Other slashes are part of the address and stay.
    const std::pair<QString, QString> cases[] = {
        {"/", "/health"}, {"/a//", "/a//health"}, {"/dizur/", "/dizur/health"}};
    for (const auto& [ending, target] : cases) {
        await(ApiService(server.url() + ending).healthCheck());
        EXPECT_EQ(server.last().target, target);
    }
    // None of these gives an http address with a host: they are empty, without a scheme, of
    // another scheme, or impossible to parse. The failure is a format error, not a transport
    // error.
    for (const char* base : {"", "verkstad.example", "file:///etc", "http://[bad"})
        EXPECT_EQ(errorOf(ApiService(base).healthCheck()).kind(), Error::Kind::Format) << base;
}

TEST_F(AnswersTest, BadArgumentsAreRefusedBeforeAnythingIsSent)
{
    // Holds the IDs 1 to 101, all different, so that only the count is wrong: one more than the
    // 100 allowed. The empty list and the pair of equal IDs below break the other two parts of the
    // same rule.
    QList<Id> manyLots(101);
    std::iota(manyLots.begin(), manyLots.end(), 1);
    const QString pdfQueue = "Bad state: PDF-kön kräver 1–100 unika lagerposter.";
    // An empty ID, "." and ".." are refused because as path segments they would change which
    // address is asked for. Letter case matters too: a kit ID of 64 capital A's and the file type
    // "STL" in capitals are both refused. The PDF is refused for its 63 bytes.
    const std::pair<std::function<Task<>()>, QString> cases[] = {
        {CALL(pcb().pcbSyncGetBoard(1, "")), "Invalid argument: Ogiltigt ID."},
        {CALL(pcb().pcbSyncDownloadAsset(1, "b", "..")), "Invalid argument: Ogiltigt ID."},
        {CALL(diagnostics().diagnosticGetSession(1, ".")), "Invalid argument: Ogiltigt ID."},
        {CALL(stock().parseInventoryList({})), "Exception: Minst en listbild krävs"},
        {CALL(stock().identifyComponentMulti({})), "Exception: Minst en bild krävs"},
        {CALL(library().enqueueInventoryPdfJobs({}, {})), pdfQueue},
        {CALL(library().enqueueInventoryPdfJobs({1, 1}, {})), pdfQueue},
        {CALL(library().enqueueInventoryPdfJobs(manyLots, {})), pdfQueue},
        {CALL(documents().uploadTechnicalPdf(7, "t", "manual", sandbox.makeFile("a.pdf", QByteArray(63, 'x')))),
            "Invalid argument: Ogiltig PDF-storlek"},
        {CALL(kits().downloadBuildingKit(QString(64, 'A'))), "FormatException: Ogiltigt byggsats-ID."},
        {CALL(printing().threeDSetPrimaryPrintFile(1, "STL", 2)), "FormatException: Endast STL och 3MF kan väljas."},
        {CALL(printing().threeDSetProjectStatus(1, "deleted")), "FormatException: Okänd 3D-projektstatus"},
    };
    for (const auto& [call, expected] : cases)
        EXPECT_EQ(errorOf(call()).text(), expected);
}

TEST_F(AnswersTest, StatusesAndAnswersWithAMeaningOfTheirOwn)
{
    // This is the text that comes back when a call succeeds, so successes and failures can share
    // one table.
    const QString fine = "Exception: (no error)";
    const QString unclear = "Bad state: Oklar serverkvittens";
    const QString badLimit = "Bad state: Ogiltig PDF-gräns";
    // Spaces after the closing brace keep the body valid JSON at any size, so a refusal can only
    // be due to its length.
    const auto padded = [](qsizetype size) { return ServerAnswer::bytes(QByteArray("{}").leftJustified(size)); };
    // Several rows come in pairs around a limit or a type. A version answer may have 4096 bytes
    // but not 4097; the other sizes are one byte over 32 MiB for page text and over 50 MiB for a
    // picture. An upload limit of 262144001 is one over 250 MiB, and 2097152.0 is refused for
    // being written as a decimal number. Receipts are as strict: the count "3" as text and "ok" as
    // 1 are unclear, though the server may have done the work.
    const std::tuple<std::function<Task<>()>, ServerAnswer, QString> cases[] = {
        {CALL(stock().deleteInventory(1)), ServerAnswer::error(204), "Exception: Kunde inte radera komponenten (204)"},
        {CALL(stock().identifyComponent(file)), ServerAnswer::error(503, "AI-identifieringen vilar"),
            "Exception: AI-identifieringen misslyckades (503)"},
        {CALL(projects().uploadProjectVideo(1, file)), ServerAnswer::bytes("För stor", "text/plain", 413),
            "Exception: Videouppladdningen misslyckades (413): För stor"},
        {CALL(library().listLibraryReferences(7)), R"({"owner_id": 8, "items": []})"_json,
            "Bad state: Fel bibliotekskonto"},
        {CALL(library().previewAllLibraryPdfJobs(7)), R"({"owner_id": 8})"_json, "Bad state: Fel lagerkonto"},
        {CALL(library().applyAllLibraryPdfJobs(7, "t")), R"({"owner_id": 7, "created": "3"})"_json, unclear},
        {CALL(library().applyAllLibraryPdfJobs(7, "t")), R"({"owner_id": 7, "created": 3})"_json, fine},
        {CALL(library().manageLibraryLink(7, "tools", 1, record)), R"({"ok": 1})"_json, unclear},
        {CALL(library().manageLibraryLink(7, "tools", 1, record)), ServerAnswer::ok(), fine},
        {CALL(offline().appendOfflineProjectLog(1, "c", {}, "note", "t")),
            ServerAnswer::bytes("upptaget", "text/plain", 409), "Bad state: Journal-ID-konflikt (409): upptaget"},
        {CALL(documents().searchTechnicalDocuments(7, "q", 0)), ServerAnswer::error(503, "Index"),
            "Bad state: Dokumentsökningen är tillfälligt otillgänglig."},
        {CALL(documents().technicalDocumentPageTextVersion(7, 1, "s")), padded(4096), fine},
        {CALL(documents().technicalDocumentPageTextVersion(7, 1, "s")), padded(4097),
            "FormatException: Ogiltigt versionssvar"},
        {CALL(documents().technicalDocumentPageText(7, 1, "s")), padded(33'554'433),
            "Bad state: Sidtext överskrider storleksgränsen"},
        {CALL(documents().technicalPdfUploadLimit(7)), R"({"max_bytes": 1048576})"_json, fine},
        {CALL(documents().technicalPdfUploadLimit(7)), R"({"max_bytes": 262144001})"_json, badLimit},
        {CALL(documents().technicalPdfUploadLimit(7)), R"({"max_bytes": 2097152.0})"_json, badLimit},
        {CALL(pcb().pcbSyncPutBoard(1, "b", record, 1)), ServerAnswer::error(409, "Skäl"),
            "Bad state: Versionskonflikt på servern. Ingen lokal information har ersatts."},
        {CALL(pcb().pcbSyncDownloadAsset(1, "b", "a")), padded(52'428'801),
            "FormatException: Serverbilden är orimligt stor."},
        {CALL(kits().uploadBuildingKit("PK")), ServerAnswer(record, 201), fine},
        {CALL(kits().listBuildingKits()), record, "FormatException: Ogiltigt serverbibliotek."},
    };
    for (const auto& [call, reply, expected] : cases) {
        // The answer has to be set before the call is started on the next line.
        answer(reply);
        EXPECT_EQ(errorOf(call()).text(), expected) << server.last().line();
    }
}

TEST_F(AnswersTest, RefusalsThatCallersMustRecogniseKeepTheirType)
{
    // These three statuses mean that a person must look at the withdrawal, so callers catch them
    // by type and not by text.
    for (const int status : {404, 409, 422}) {
        answer(ServerAnswer::error(status));
        EXPECT_THROW(await(api.offline().submitOfflineInventoryWithdrawal({}, {})), OfflineInventoryReviewRequired);
    }
    // No new answer is set here, so this deposit gets the 422 left by the last round of the loop,
    // which is where the number in the message comes from.
    EXPECT_EQ(errorOf(api.offline().submitOfflineInventoryDeposit({}, "other")).message(),
        "Påfyllningen måste granskas innan den bokförs. (422)");
    answer(ServerAnswer::error(409));
    EXPECT_THROW(await(api.diagnostics().diagnosticPutSession(1, "s", record, 1)), DiagnosticRevisionConflict);
}

TEST_F(AnswersTest, ResultsArePickedOutOfTheAnswer)
{
    // A missing board is an ordinary result, an empty optional, and not an error. A JSON null does
    // the same for an AI value.
    answer(ServerAnswer::error(404));
    EXPECT_FALSE(await(api.pcb().pcbSyncGetBoard(1, "b")).has_value());
    answer(Json());
    EXPECT_FALSE(await(api.review().getInventoryAiValue(1)).has_value());
    // One object serves the four calls below, each of which picks out its own member. A null list
    // of boards is read as an empty one.
    answer(R"({"boards": null, "sessions": [{}], "datasheet_ids": [4, 5]})"_json);
    EXPECT_TRUE(await(api.pcb().pcbSyncGetBoard(1, "b")).has_value());
    EXPECT_EQ(await(api.pcb().pcbSyncListBoards(1)).size(), 0);
    EXPECT_EQ(await(api.diagnostics().diagnosticListSessions(1)).size(), 1);
    EXPECT_EQ(await(api.documents().previewLegacyDocuments(7)), (QList<Id>{4, 5}));
    // The keys stay text, while the counts become whole numbers with the fraction cut off, so 2.9
    // gives 2 and not 3.
    answer(R"({"12": 3, "15": 2.9})"_json);
    EXPECT_TRUE(await(api.bom().reservedInventoryByLot(7)) == (QHash<QString, qint64>{{"12", 3}, {"15", 2}}));
    // The body is UTF-8 although the header says Latin-1. This operation goes by the bytes and
    // ignores the header, unlike the reading of error texts, which follows it.
    answer(ServerAnswer::bytes(R"({"title": "Låda"})", "application/json; charset=iso-8859-1"));
    EXPECT_EQ(await(api.documents().technicalDocumentDetail(7, 1))["title"], "Låda");
}

// An answer meant for another request, as a proxy or a server that mixes up its queue may give, must not take the
// place of the record that was asked for: what is shown or written back would be another record's.
TEST_F(AnswersTest, ARecordReadByItsIdMustBeThatRecord)
{
    // The ID is compared as a number: 1.0 passes as 1, but the text "1" does not count as an ID at
    // all.
    const std::pair<Json, QString> answers[] = {
        {R"({"id": 3, "title": "Köksradio"})"_json,
            "FormatException: Servern svarade med ID 3 när ID 1 efterfrågades, "
            "så svaret används inte."},
        {R"({"id": "1"})"_json,
            "FormatException: Servern svarade utan giltigt ID när ID 1 efterfrågades, "
            "så svaret används inte."},
        {R"({"id": 1})"_json, ""},
        {R"({"id": 1.0})"_json, ""},
        // An answer that names no record is passed on as it came.
        {R"({"title": "Köksradio"})"_json, ""},
        {R"({"id": null, "title": "Köksradio"})"_json, ""},
    };
    for (const auto& [body, expected] : answers) {
        answer(body);
        const std::function<Task<>()> reads[] = {CALL(projects().getProject(1)), CALL(printing().threeDProject(1))};
        for (const auto& read : reads) {
            const std::optional<Error> failure = await(failureOf(read()));
            // A call that succeeds gives no failure, which is compared as the empty text in the
            // table.
            EXPECT_EQ(failure ? failure->text() : QString(), expected) << body.encode();
        }
    }
}

// The answer to a change is the record as stored, and screens take it in place of the one they show, with its id: an
// answer for another record would send the next press, photo or save there. The change itself has been made. An answer
// that names no record is passed on as it came.
TEST_F(AnswersTest, ARecordChangedByItsIdMustBeAnsweredWithThatRecord)
{
    const LotFields lot{.name = "R"};
    const ToolFields tool{.name = "T"};
    const SupplyFields supply{.name = "S"};
    // The project ID is included in the parts list update so that its answer is read as a record.
    // An update that leaves it out is tried at the end of the test.
    const std::function<Task<>()> writes[] = {
        CALL(stock().updateInventory(1, lot, record)),
        CALL(stock().adjustInventory(1, 1)),
        CALL(stock().updateLocation(1, {.name = "n"})),
        CALL(registers().updateTool(1, tool)),
        CALL(registers().updateConsumable(1, supply)),
        CALL(registers().adjustConsumable(1, 1)),
        CALL(registers().updateMaterial(1, supply)),
        CALL(registers().adjustMaterial(1, 1)),
        CALL(projects().updateProject(1, {"P", {}, {}, "active"})),
        CALL(bom().updateBom(1, {.title = "B", .includeProjectId = true})),
        CALL(workshop().decideSecondHandInbox(7, 1, "donor")),
    };
    for (const auto& [body, named] :
        {std::pair(R"({"id": 3})"_json, "med ID 3"), {R"({"id": "1"})"_json, "utan giltigt ID"}}) {
        answer(body);
        for (const auto& write : writes) {
            const std::optional<Error> failure = await(failureOf(write()));
            // Stops the test here, since the failure is dereferenced below and there would be
            // nothing to read.
            ASSERT_TRUE(failure) << server.last().line().toStdString();
            EXPECT_EQ(failure->message(),
                u"Servern svarade "_s + named + u" när ID 1 efterfrågades, så svaret används inte."_s);
            // The server may have stored the change before giving the wrong answer, so callers
            // must not take this failure to mean that nothing happened.
            EXPECT_TRUE(failure->isOutcomeUnknown());
        }
    }
    for (const Json& body : {R"({"id": 1})"_json, R"({"name": "R"})"_json, R"({"id": null, "name": "R"})"_json}) {
        answer(body);
        for (const auto& write : writes)
            EXPECT_FALSE(await(failureOf(write()))) << server.last().line().toStdString() << body.encode();
    }
    // Confirmations alone are not read back.
    answer(Json::object());
    // The empty object would pass as an answer that names no record in any case; what matters here
    // is that a confirmation without a record is no failure.
    EXPECT_FALSE(await(failureOf(CALL(bom().updateBom(1, {.matchOverridesJson = "{}"}))())));
}

// A lot's AI value names its lot, and is shown and corrected as that lot's.
TEST_F(AnswersTest, AnAiValueIsThatOfTheLotAskedFor)
{
    const AiValueCorrection correction{2, 3, "resistance", "4.7", "kΩ"};
    // Reading, suggesting, correcting and dismissing must all apply the same check, so each answer
    // below is given to all four.
    const std::function<Task<>()> calls[] = {
        CALL(review().getInventoryAiValue(1)),
        CALL(review().suggestInventoryAiValue(1, 2, "472")),
        CALL(review().correctInventoryAiValue(1, correction)),
        CALL(review().dismissInventoryAiValue(1, 2, 3)),
    };
    for (const auto& [body, expected] :
        {std::pair(R"({"lot_id": 3})"_json, "med ID 3"), {R"({"lot_id": "1"})"_json, "utan giltigt ID"}}) {
        answer(body);
        for (const auto& call : calls) {
            EXPECT_EQ(errorOf(call()).message(),
                u"Servern svarade "_s + expected + u" när ID 1 efterfrågades, så svaret används inte."_s);
        }
    }
    // A value that names no lot, as the record may, is the lot's asked for.
    for (const Json& body : {R"({"lot_id": 1})"_json, R"({"id": 1, "status": "suggested"})"_json}) {
        answer(body);
        for (const auto& call : calls)
            EXPECT_FALSE(await(failureOf(call()))) << body.encode();
    }
    // A lot without a value is answered with null, which has no lot to compare and must not be
    // reported as a mismatch.
    answer(Json());
    EXPECT_FALSE(await(api.review().getInventoryAiValue(1)).has_value());
}

TEST_F(AnswersTest, AFileLongerThanExpectedIsNotSavedWhole)
{
    // A wrong file would otherwise take disk space that the caller never checked for.
    const QByteArray body(8 << 20, '%');
    answer(ServerAnswer::bytes(body, "application/pdf"));
    const QString path = sandbox.path("d.pdf");
    // The call ends without a failure although the body is 8 MiB and 10 bytes were expected.
    // Saving stops somewhere past the expected size, so the file is longer than 10 bytes, which
    // lets a caller notice, yet shorter than the body.
    await(api.documents().technicalDocumentBytes(7, 1, path, 10));
    EXPECT_GT(fileSize(path), 10);
    EXPECT_LT(fileSize(path), body.size());
    // With the right size the same path is written anew, and nothing of the cut-off file remains.
    await(api.documents().technicalDocumentBytes(7, 1, path, body.size()));
    EXPECT_EQ(readFile(path), body);
}

TEST_F(AnswersTest, AiValuesAreReadPageByPageUpToALimit)
{
    qsizetype total = 0;
    qsizetype pageSize = 0;
    // The handler refers to the two variables above, so changing them changes what the server
    // gives. Each page holds what is left after the offset, at most one page size.
    server.on("GET /**", [&](const ServerRequest& request) {
        return JsonList(std::min(pageSize, total - request.query("offset").toInt()), Json::object());
    });
    // With 2500 values the pages hold 1000, 1000 and 500, and the short one ends the reading. With
    // exactly 1000, an empty second page is needed to know that there are no more. With 1600 in
    // pages of 1500, the next offset must be the number received, 1500; stepping by 1000 would
    // read 500 values twice.
    for (const auto& [values, perPage, pages] : {std::tuple(2500, 1000, 3), {1000, 1000, 2}, {1600, 1500, 2}}) {
        total = values;
        pageSize = perPage;
        server.forgetRequests();
        EXPECT_EQ(await(api.review().listInventoryAiValues(7)).size(), values);
        EXPECT_EQ(server.count(), pages);
    }
    total = 200'000;
    pageSize = 50'500;
    EXPECT_EQ(errorOf(api.review().listInventoryAiValues(7)).message(), "För många AI-värden för denna klient");
}

TEST_F(AnswersTest, OneBadCitationFailsThemAll)
{
    const Json good = R"({"source_id": "D1", "document_id": 3, "page": 1, "title": "", "needs_ocr": false})"_json.with(
        "sha256", QString(64, 'a'));
    // The message number defaults to 2 because that is the message asked for below. The text "2"
    // is not accepted in its place.
    const auto outcome = [&](const JsonList& citations, const Json& message = 2) {
        answer(Json::object({{"message_id", message}, {"document_citations", citations}}));
        return errorOf(api.projects().projectDocumentCitations(1, 2)).message();
    };
    const Json second = good.with("source_id", "D8");
    EXPECT_EQ(outcome({good, second}), "(no error)");
    EXPECT_EQ(outcome({good}, "2"), "Fel meddelandeidentitet");
    // Nine equal citations also repeat a source ID, but the error is about their number, so the
    // count is checked first.
    EXPECT_EQ(outcome(JsonList(9, good)), "För många dokumentkällor");
    // Each fault replaces one member of the second citation while the first stays good, so one bad
    // entry must fail the whole list. "D1" repeats the first one's ID, "D9" is just past the
    // accepted "D8", and "D2\n" would slip through a pattern that allows a final line break.
    const JsonMember faults[] = {{"source_id", "D1"}, {"source_id", "D9"}, {"source_id", "D2\n"}, {"document_id", 3.0},
        {"page", 0}, {"sha256", QString(64, 'A')}, {"title", nullptr}, {"needs_ocr", nullptr}};
    for (const auto& [key, value] : faults)
        EXPECT_EQ(outcome({good, second.with(key, value)}), "Ogiltig dokumentkälla") << key;
}

} // namespace dizur
