// Values kept per document: a changed field of any kind reads the document again, an
// unchanged dossier reads nothing again, and the results keep the dossier's order.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <stdexcept>

#include "core/document_memo.h"

namespace ombrivel {
namespace {

// Two calls with the same id give documents equal in each field, which the tests rely on when they
// expect equal fingerprints.
DossierDocument letter(const std::string& id) {
  DossierDocument d;
  d.id = id;
  d.name = id + ".pdf";
  d.ocrText = "Notification de décision " + id;
  return d;
}

TEST(DocumentMemo, EveryFieldChangesTheFingerprint) {
  const DossierDocument base = letter("a");
  // Several rows set a field to an empty string, zero or false: such a value must not count the
  // same as a field never set. In the last row, name "a.pdf" becomes name "a" and type ".pdf";
  // joined end to end both read "a.pdf", so the fingerprint has to tell where one field stops.
  const std::vector<std::pair<const char*, std::function<void(DossierDocument&)>>> changes = {
      {"id", [](DossierDocument& d) { d.id = "b"; }},
      {"name", [](DossierDocument& d) { d.name = "autre.pdf"; }},
      {"type", [](DossierDocument& d) { d.type = "Certificat médical"; }},
      {"size", [](DossierDocument& d) { d.size = 12; }},
      {"addedAt", [](DossierDocument& d) { d.addedAt = "2026-01-01T00:00:00.000Z"; }},
      {"organization", [](DossierDocument& d) { d.organization = "MDPH"; }},
      {"detectedDate", [](DossierDocument& d) { d.detectedDate = ""; }},
      {"urgency", [](DossierDocument& d) { d.urgency = Urgency::urgent; }},
      {"notes", [](DossierDocument& d) { d.notes = {"à relire"}; }},
      {"suggestedActions", [](DossierDocument& d) { d.suggestedActions = {"Vérifier"}; }},
      {"intents", [](DossierDocument& d) { d.intents = {"MDPH_CASE"}; }},
      {"confidence", [](DossierDocument& d) { d.confidence = 0.5; }},
      {"ocrStatus", [](DossierDocument& d) { d.ocrStatus = OcrStatus::success; }},
      {"ocrText one letter", [](DossierDocument& d) { d.ocrText->back() = 'b'; }},
      {"ocrText absent", [](DossierDocument& d) { d.ocrText.reset(); }},
      {"ocrError", [](DossierDocument& d) { d.ocrError = "illisible"; }},
      {"readingQuality", [](DossierDocument& d) { d.readingQuality = ReadingQuality::complete; }},
      {"extractedChars", [](DossierDocument& d) { d.extractedChars = 0; }},
      {"pageCount", [](DossierDocument& d) { d.pageCount = 2; }},
      {"needsReview", [](DossierDocument& d) { d.needsReview = false; }},
      {"receivedOn", [](DossierDocument& d) { d.receivedOn = "2026-06-20"; }},
      // The same characters moved from one field to the next.
      {"text moved between fields", [](DossierDocument& d) { d.name = "a"; d.type = ".pdf"; }},
  };
  for (const auto& [what, change] : changes) {
    // Starts from a fresh copy each time, so a difference can only come from the one row being
    // tried.
    DossierDocument changed = base;
    change(changed);
    EXPECT_NE(documentFingerprint(changed), documentFingerprint(base)) << what;
  }
  // The opposite check: a document built separately with the same content must give the same
  // fingerprint, or nothing kept could be found again.
  EXPECT_EQ(documentFingerprint(letter("a")), documentFingerprint(base));
}

TEST(DocumentMemo, ReadsOnlyNewOrChangedDocumentsAndKeepsTheOrder) {
  DocumentMemo<std::string> memo;
  // Joins the id and the text, without changing case, so that a value shows both which document it
  // came from and which text was read.
  const auto upper = [](const DossierDocument& d) { return d.id + ":" + d.ocrText.value_or(""); };
  // Shares the one memo by reference, so the counts below add up from call to call.
  const auto values = [&](const std::vector<DossierDocument>& docs) {
    std::vector<std::string> out;
    for (const auto& v : memo.of(docs, upper)) out.push_back(*v);
    return out;
  };
  std::vector<DossierDocument> dossier = {letter("a"), letter("b"), letter("c")};
  EXPECT_EQ(values(dossier), (std::vector<std::string>{"a:Notification de décision a", "b:Notification de décision b",
                                                        "c:Notification de décision c"}));
  EXPECT_EQ(memo.computed(), 3u);
  values(dossier);
  EXPECT_EQ(memo.computed(), 3u) << "an unchanged dossier is not read again";

  dossier.insert(dossier.begin(), letter("d"));  // one new document, in front
  // After the insertion in front, index 2 is "b", no longer "c".
  dossier[2].ocrText = "Texte relu";             // one reviewed
  EXPECT_EQ(values(dossier), (std::vector<std::string>{"d:Notification de décision d", "a:Notification de décision a",
                                                        "b:Texte relu", "c:Notification de décision c"}));
  // Three from the first reading, plus the new "d" and the changed "b"; "a" and "c" moved by one
  // place without being read again.
  EXPECT_EQ(memo.computed(), 5u);

  dossier.push_back(dossier.front());  // the same document twice
  // The copy has the same content as the first document, so it gets the value already kept and the
  // count stays at five.
  EXPECT_EQ(values(dossier).back(), "d:Notification de décision d");
  EXPECT_EQ(memo.computed(), 5u);
}

}  // namespace
}  // namespace ombrivel

namespace ombrivel {
namespace {

// A vault that opens with many documents reads them on several threads: every value
// still lands at its document's place, a document present twice is read once, and a
// failure reaches the caller.
TEST(DocumentMemo, ManyNewDocumentsAreReadInParallelInOrder) {
  std::vector<DossierDocument> docs;
  for (int i = 0; i < 200; ++i) docs.push_back(letter("d" + std::to_string(i)));
  // Index 200 repeats "d7": 201 documents, but only 200 different ones.
  docs.push_back(docs[7]);
  // Atomic because the reading function may run on several threads at once.
  std::atomic<int> calls{0};
  DocumentMemo<std::string> memo;
  const auto values = memo.of(docs, [&](const DossierDocument& d) {
    ++calls;
    return *d.ocrText;
  });
  // Stops the test if the sizes differ, since the loop below indexes both lists.
  ASSERT_EQ(values.size(), docs.size());
  for (std::size_t i = 0; i < docs.size(); ++i) EXPECT_EQ(*values[i], *docs[i].ocrText) << i;
  // Compared without dereferencing: what the list holds for the repeated "d7" must equal what it
  // holds at index 7.
  EXPECT_EQ(values.back(), values[7]);
  // Counted by the reading function itself, then checked against the memo's own count: the repeat
  // adds to neither.
  EXPECT_EQ(calls.load(), 200);
  EXPECT_EQ(memo.computed(), 200u);

  // A new memo has nothing kept, so "d150" is certain to be due for reading. An exception escaping
  // a thread's function would end the program, so it has to be carried back to the caller with its
  // type.
  DocumentMemo<int> failing;
  EXPECT_THROW(failing.of(docs, [](const DossierDocument& d) -> int {
    if (d.id == "d150") throw std::runtime_error("illisible");
    return 1;
  }), std::runtime_error);
}

}  // namespace
}  // namespace ombrivel
