// The live coherence check: the sentence's findings against the documents read, the
// verdict, the block handed to the phone, the contract and the engine commands.
#include <gtest/gtest.h>

#include <iterator>
#include <memory>
#include <set>

#include "core/clock.h"
#include "practitioner/coherence.h"
#include "practitioner/coherence_contract.h"
#include "support/demo_dossiers.h"
#include "support/engine_run.h"

namespace ombrivel {
namespace {

using testing::doc;
using testing::vaultOf;

// Against certificate() this sentence gives two findings in a fixed order, walk-strong (500 m
// against 100 m) then aid (the cane). Many tests below expect exactly that pair, so changing the
// wording or the figure changes their expected values too.
const char* kPlaceholder = "la personne marche 500 m sans aide, sans douleur particulière.";
// Passed as the summary's time and expected back unchanged in checkedAt. A fixed value also lets
// the engine's summary be compared whole with the function's.
const char* kNow = "2026-06-12T08:30:00.000Z";

// The reference document for most tests, carrying one signal for each of three rules: a walking
// distance of 100 m, a cane and a pain score of 7. Only the name can vary, because the name is
// what tells one source from another.
DossierDocument certificate(const std::string& name = "Certificat.pdf") {
  return doc(name, "Certificat médical", "Médecin", {}, "Marche limitée à 100 m avec une canne. Douleur 7/10.");
}

// Keeps the order and the repeats of the findings, so comparing with a list checks which findings
// were made, in what order and how many times.
std::vector<std::string> idsOf(const CoherenceVerdict& v) {
  std::vector<std::string> ids;
  for (const CoherenceFinding& f : v.findings) ids.push_back(f.id);
  return ids;
}

// Reads the keys in the object's own iteration order and must not sort them. The expected lists
// are not alphabetical: level, label, helper, findings would become findings, helper, label,
// level.
std::vector<std::string> keysOf(const Json& object) {
  std::vector<std::string> keys;
  for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
  return keys;
}

// Seven documents of different names, each at 100 m, against a sentence at 500 m.
Vault sevenWalkingDocuments() {
  // Seven is one more than the six findings a verdict keeps and two more than the five a summary
  // exports, so this vault runs past both limits. The names must differ, since a second document
  // of the same name adds no finding of the same kind.
  std::vector<DossierDocument> docs;
  for (int i = 1; i <= 7; ++i) docs.push_back(doc("Piece " + std::to_string(i) + ".pdf", "", "", {}, "Marche 100 m."));
  return vaultOf(std::move(docs));
}

// Each row is one sentence against the same certificate of 100 m and pain 7/10. The rows sit on
// both sides of each limit, so a small shift in a threshold makes at least one of them fail.
TEST(EvaluateCoherence, SentencesAgainstTheCertificate) {
  struct Case {
    const char* sentence;
    std::vector<std::string> ids;
    // Not the level of each finding: the first row expects strong_contradiction although its aid
    // finding is only a light divergence.
    CoherenceLevel level;  // the verdict's
  };
  using L = CoherenceLevel;
  // For pain, the gap to 7 decides: 2/10 is 5 away and strong, 4/10 and 10/10 are 3 away and
  // light, 5/10 is 2 away and passes. For walking, strong needs both a large difference and a
  // large ratio: 250 m has 150 and 2.5, while 20 m has a ratio of 5 but a difference of 80 and
  // stays light. 150 m, only 50 m away, raises nothing.
  const Case cases[] = {
      // «sans douleur» is not a no-pain phrase; the cane contradicts «sans aide».
      {kPlaceholder, {"walk-strong", "aid"}, L::strong_contradiction},
      {"douleur 2/10", {"pain-gap"}, L::strong_contradiction},
      {"douleur 4/10", {"pain-gap"}, L::light_divergence},
      {"douleur 10/10", {"pain-gap"}, L::light_divergence},
      {"douleur 5/10", {"coherent-basic"}, L::coherent},
      {"aucune douleur", {"pain-none"}, L::strong_contradiction},
      {"douleur 0/10", {"pain-gap", "pain-none"}, L::strong_contradiction},
      {"marche 200 m", {"walk-light"}, L::light_divergence},   // difference 100, ratio 2
      {"marche 250 m", {"walk-strong"}, L::strong_contradiction},  // difference 150, ratio 2.5
      {"marche 240 m", {"walk-light"}, L::light_divergence},   // difference 140
      {"marche 20 m", {"walk-light"}, L::light_divergence},    // ratio 5 but difference 80
      {"marche 1 km", {"walk-strong"}, L::strong_contradiction},
      {"marche 150 m", {"coherent-basic"}, L::coherent},
      {"marche 0 m", {"coherent-basic"}, L::coherent},  // 0 is no distance
      {"je conduis", {"coherent-basic"}, L::coherent},
  };
  const Vault vault = vaultOf({certificate()});
  for (const Case& c : cases) {
    // The two checks below are the same lines for every row, so the trace is what tells which
    // sentence failed.
    SCOPED_TRACE(c.sentence);
    CoherenceVerdict v = evaluateCoherence(c.sentence, vault);
    EXPECT_EQ(idsOf(v), c.ids);
    EXPECT_EQ(v.level, c.level);
  }
}

TEST(EvaluateCoherence, PlaceholderFindingsNameTheirSourceAndPassage) {
  CoherenceVerdict v = evaluateCoherence(kPlaceholder, vaultOf({certificate()}));
  // Must stop the test on a wrong size, because findings[0] and findings[1] are read next without
  // another check.
  ASSERT_EQ(v.findings.size(), 2u);
  const CoherenceFinding& walk = v.findings[0];
  EXPECT_EQ(walk.level, CoherenceLevel::strong_contradiction);
  EXPECT_EQ(walk.title, "Distance de marche contradictoire");
  // The typed figure comes first and the document's second. Both are given as approximate, unlike
  // the light walking message, which puts the figures in brackets.
  EXPECT_EQ(walk.message, "Saisie : environ 500 m. Pièce source : environ 100 m. À relire avant export.");
  EXPECT_EQ(walk.sourceDocument, "Certificat.pdf");
  // The passage starts with the document's name, then its text. This text is short enough to
  // appear whole, without the dots that mark a cut.
  EXPECT_EQ(walk.sourceExcerpt, "Certificat.pdf Marche limitée à 100 m avec une canne. Douleur 7/10.");
  // In a verdict the actions are plain labels. The summary for the phone replaces them with
  // records that have an id, a label and a blocking flag.
  EXPECT_EQ(walk.actions,
            (std::vector<std::string>{"Corriger la saisie", "Justifier l'écart", "Ignorer pour l'instant"}));
  const CoherenceFinding& aid = v.findings[1];
  EXPECT_EQ(aid.level, CoherenceLevel::light_divergence);
  EXPECT_EQ(aid.title, "Autonomie déclarée sans aide, aide mentionnée ailleurs");
  EXPECT_EQ(aid.sourceDocument, "Certificat.pdf");
  // The verdict's label and helper follow the most severe finding, here the walking one, and not
  // the last or the light one.
  EXPECT_EQ(v.label, "Contradiction forte à traiter");
  EXPECT_EQ(v.helper,
            "La saisie semble contredire une pièce importée sur un point important. Ne pas envoyer sans relecture.");
}

// The two messages with figures quote the sentence's value and the document's, so a swap of the
// two would show: 200 m then 100 m, 2/10 then 7/10. The third sentence has no figure, and its
// message quotes none.
TEST(EvaluateCoherence, MessagesCarryBothFigures) {
  const Vault vault = vaultOf({certificate()});
  struct Case {
    const char* sentence;
    const char* title;
    const char* message;
  } cases[] = {
      {"marche 200 m", "Distance de marche différente",
       "La distance saisie (200 m) diffère de la pièce source (100 m). Préciser la date ou le contexte."},
      {"douleur 2/10", "Douleur chiffrée différente",
       "Saisie : douleur 2/10. Pièce source : douleur 7/10. Vérifier période, traitement ou aggravation."},
      {"aucune douleur", "Douleur absente dans la saisie, douleur présente dans les pièces",
       "La saisie minimise peut-être une douleur déjà documentée. Corriger ou expliquer la différence."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sentence);
    CoherenceVerdict v = evaluateCoherence(c.sentence, vault);
    // Guards findings[0]. A failed ASSERT leaves the whole test, so the rows after it are not run.
    ASSERT_FALSE(v.findings.empty());
    EXPECT_EQ(v.findings[0].title, c.title);
    EXPECT_EQ(v.findings[0].message, c.message);
  }
}

// Each row gets a vault of its own with a single document, so an unexpected id can only come from
// that document and that sentence.
TEST(EvaluateCoherence, OtherFindingsAndWhatTheyReadInTheDocument) {
  struct Case {
    const char* what;
    const char* sentence;
    DossierDocument document;
    // The full list of ids, so a row also fails when an extra rule fires. coherent-basic stands
    // alone and means that no rule found a difference.
    std::vector<std::string> ids;
  };
  // This document has no text and no notes, so the cane can only be found in its suggested
  // actions.
  DossierDocument labelsOnly = doc("Bilan.pdf", "Bilan", "Kiné");
  labelsOnly.suggestedActions = {"Préciser l'usage de la canne"};
  // Has a name and a note but no text, to show that detection falls back on the notes.
  DossierDocument notesOnly = doc("Note.pdf");
  notesOnly.notes = {"Conduite impossible signalée"};
  // The driving and aid rows depend on direction. Driving claimed against a document that excludes
  // it gives driving, while the reverse gives driving-evolution, read as a change over time. The
  // 500 m row differs by 200 m, but its ratio is only about 1.67, so it stays light. «Pas de
  // douleur» passes against 5/10, while the certificate's 7/10 raises pain-none in the first
  // table.
  const Case cases[] = {
      {"driving said possible, impossible in the piece", "je conduis",
       doc("Avis.pdf", "", "", {}, "Conduite impossible depuis 2024."), {"driving"}},
      {"driving said impossible, possible in an older piece", "conduite impossible",
       doc("Ancien avis.pdf", "", "", {}, "Conduite possible avec boîte automatique."), {"driving-evolution"}},
      {"aid now, none before", "aidant familial présent chaque jour",
       doc("Bilan 2022.pdf", "", "", {}, "Patiente autonome, se lave sans aide."), {"aid-evolution"}},
      // «humaine» holds «main» but speaks of no hand: no finding quoting «aide humaine».
      {"«aide humaine» is not the hands", "fatigue importante le soir",
       doc("Evaluation.pdf", "", "", {}, "Aide humaine pour la toilette."), {"coherent-basic"}},
      {"hands as a word of their own", "fatigue importante le soir",
       doc("Evaluation.pdf", "", "", {}, "Aide humaine pour la toilette. Préhension difficile des deux mains."),
       {"upper-limb-missing"}},
      {"the sentence already speaks of the arms", "fatigue et douleur du bras droit",
       doc("Evaluation.pdf", "", "", {}, "Aide humaine pour la toilette."), {"coherent-basic"}},
      {"far apart but in a ratio under 2.5", "marche 500 m", doc("Bilan.pdf", "", "", {}, "Marche 300 m."),
       {"walk-light"}},
      {"fingers alone are not hands or arms", "fatigue importante le soir",
       doc("Rhumato.pdf", "", "", {}, "Raideur des doigts le matin."), {"coherent-basic"}},
      {"neuropathic pain without a score", "pas de douleur",
       doc("Neuro.pdf", "", "", {}, "Douleur neuropathique des pieds."), {"pain-none"}},
      {"a low pain score is not contradicted by «no pain»", "pas de douleur",
       doc("Suivi.pdf", "", "", {}, "Douleur 5/10 le soir."), {"coherent-basic"}},
      {"suggested actions are read", "marche sans aide", labelsOnly, {"aid"}},
      {"notes are read when there is no text", "je conduis", notesOnly, {"driving"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(idsOf(evaluateCoherence(c.sentence, vaultOf({c.document}))), c.ids);
  }
}

// Checks the two sources of the passage and then its length. The passage is what the user reads to
// judge a finding, so it has to contain the words that triggered it.
TEST(EvaluateCoherence, ExcerptIsTakenFromTheTextElseTheNotes) {
  DossierDocument noted = doc("Note.pdf", "Compte rendu", "Hôpital");
  // Two notes, with the keyword in the second one, show that the notes are joined by a space and
  // that the first is kept too.
  noted.notes = {"Patient vu en consultation.", "Conduite impossible depuis l'accident."};
  CoherenceVerdict fromNotes = evaluateCoherence("je conduis", vaultOf({noted}));
  ASSERT_EQ(fromNotes.findings.size(), 1u);
  // Type and organisation are read for detection but are not part of the passage.
  EXPECT_EQ(fromNotes.findings[0].sourceExcerpt,
            "Note.pdf Patient vu en consultation. Conduite impossible depuis l'accident.");

  // A long text is cut around the first keyword found ("douleur" before "7/10").
  const std::string filler(200, 'x');
  // With 200 characters of filler on each side, the pain score lies far from both the name and the
  // end, so a passage around it cannot include either.
  DossierDocument longText = doc("Long.pdf", "", "", {}, filler + " Douleur 7/10 " + filler);
  CoherenceVerdict cut = evaluateCoherence("douleur 2/10", vaultOf({longText}));
  ASSERT_EQ(cut.findings.size(), 1u);
  // The excerpt is optional and is read here through a reference into cut, which must therefore
  // stay alive until the last check.
  const std::string& excerpt = *cut.findings[0].sourceExcerpt;
  // Searching backwards from position 0 can only match at the very start, so this is a prefix
  // test: the leading dots show that the beginning was dropped.
  EXPECT_EQ(excerpt.rfind("...", 0), 0u) << excerpt;
  EXPECT_NE(excerpt.find("Douleur 7/10"), std::string::npos) << excerpt;
  // The name opens the uncut passage, so its absence confirms that the cut removed the start
  // instead of only adding dots.
  EXPECT_EQ(excerpt.find("Long.pdf"), std::string::npos) << excerpt;
}

TEST(EvaluateCoherence, EmptyOrMissingMaterial) {
  const Vault withCertificate = vaultOf({certificate()});
  // A sentence made only of spaces, tabs or line breaks counts as nothing typed, even though the
  // certificate is there to compare with.
  for (const char* blank : {"", "   ", " \n\t "}) {
    CoherenceVerdict v = evaluateCoherence(blank, withCertificate);
    EXPECT_EQ(v.level, CoherenceLevel::coherent);
    EXPECT_EQ(v.label, "En attente de saisie");
    EXPECT_EQ(v.helper,
              "Saisissez une phrase du certificat, du projet de vie ou du formulaire pour comparer avec les "
              "documents lus.");
    // Not even the neutral finding is given here, which sets waiting for input apart from a
    // comparison that found no difference.
    EXPECT_TRUE(v.findings.empty());
  }

  // The reverse case: a sentence but no document. The verdict is the normal coherent one with its
  // neutral finding, not the waiting text.
  CoherenceVerdict none = evaluateCoherence(kPlaceholder, vaultOf({}));
  EXPECT_EQ(none.level, CoherenceLevel::coherent);
  EXPECT_EQ(none.label, "Cohérent avec les pièces lues");
  EXPECT_EQ(none.helper,
            "Aucun écart simple n'est détecté dans les règles locales. Une relecture humaine reste nécessaire.");
  ASSERT_EQ(none.findings.size(), 1u);
  const Json neutral = toJson(none.findings[0]);
  // The neutral finding has no source, and the two source members are then left out of the record
  // instead of being written as null.
  EXPECT_EQ(keysOf(neutral), (std::vector<std::string>{"id", "level", "title", "message", "actions"}));
  EXPECT_EQ(neutral["id"], "coherent-basic");
  EXPECT_EQ(neutral["title"], "Aucun écart simple détecté");
  EXPECT_EQ(neutral["message"], "La saisie ne contredit pas les signaux simples déjà lus par le moteur local.");
  EXPECT_EQ(neutral["actions"].size(), 3u);
}

// Covers the two ways the list is kept short: repeats of one kind from one source are dropped,
// then the list stops at six.
TEST(EvaluateCoherence, OneFindingPerKindAndSourceAtMostSix) {
  // Same name twice: the second copy repeats nothing.
  CoherenceVerdict twice = evaluateCoherence(kPlaceholder, vaultOf({certificate(), certificate()}));
  EXPECT_EQ(idsOf(twice), (std::vector<std::string>{"walk-strong", "aid"}));

  // Different names are different sources.
  CoherenceVerdict two = evaluateCoherence(kPlaceholder, vaultOf({certificate("A.pdf"), certificate("B.pdf")}));
  // Findings are grouped by document in vault order, then by rule within each document. Both of
  // A.pdf come before the first of B.pdf.
  EXPECT_EQ(idsOf(two), (std::vector<std::string>{"walk-strong", "aid", "walk-strong", "aid"}));
  EXPECT_EQ(two.findings[2].sourceDocument, "B.pdf");

  CoherenceVerdict seven = evaluateCoherence("marche 500 m", sevenWalkingDocuments());
  ASSERT_EQ(seven.findings.size(), 6u);
  // The six kept are the first six in vault order. Piece 7.pdf is the one left out, even though
  // its finding is as strong as the others.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(seven.findings[i].sourceDocument, "Piece " + std::to_string(i + 1) + ".pdf");
}

TEST(EvaluateCoherence, VerdictTakesTheMostSevereLevelKept) {
  // A light finding first, a strong one after it in a later document.
  Vault vault = vaultOf({doc("Ancien.pdf", "", "", {}, "Marche 100 m."), doc("Recent.pdf", "", "", {}, "Marche 50 m.")});
  // 200 m against 100 m differs by 100 with a ratio of 2, which is light. Against 50 m it differs
  // by 150 with a ratio of 4, which is strong.
  CoherenceVerdict v = evaluateCoherence("marche 200 m", vault);
  EXPECT_EQ(idsOf(v), (std::vector<std::string>{"walk-light", "walk-strong"}));
  // The findings are not sorted by severity, so the level has to come from the whole list. Taking
  // the first finding's level would give a light divergence here.
  EXPECT_EQ(v.level, CoherenceLevel::strong_contradiction);

  CoherenceVerdict light = evaluateCoherence("marche 200 m", vaultOf({certificate()}));
  EXPECT_EQ(light.label, "Divergence légère à relire");
  EXPECT_EQ(light.helper,
            "La saisie semble partiellement différente d'une pièce importée. Il faut préciser, justifier ou "
            "corriger.");
}

// Whoever reads the serialised record sees its members in this order, so adding or moving one
// changes the expected lists here.
TEST(EvaluateCoherence, RecordMemberOrder) {
  const Json v = toJson(evaluateCoherence(kPlaceholder, vaultOf({certificate()})));
  EXPECT_EQ(keysOf(v), (std::vector<std::string>{"level", "label", "helper", "findings"}));
  EXPECT_EQ(v["level"], "strong_contradiction");
  EXPECT_EQ(keysOf(v["findings"][0]), (std::vector<std::string>{"id", "level", "title", "message", "sourceDocument",
                                                                "sourceExcerpt", "actions"}));
}

// The panel reads the documents once and evaluates every keystroke against that reading:
// each sentence must get the verdict a fresh evaluation against the vault gives, whatever
// was evaluated before it, and after the vault itself is gone.
TEST(CoherenceSources, OneReadingServesEverySentence) {
  // Chosen to reach different rules, with the empty sentence among them because it takes the
  // separate waiting path. The last one combines pain, driving, walking and aid in a single
  // evaluation.
  const char* sentences[] = {kPlaceholder,
                             "douleur 2/10",
                             "aucune douleur",
                             "je conduis",
                             "conduite impossible",
                             "aidant familial présent chaque jour",
                             "marche 200 m",
                             "fatigue importante le soir",
                             "",
                             "douleur 5/10, je conduis, marche 1 km sans aide"};
  DossierDocument noted = doc("Note.pdf", "Compte rendu", "Hôpital");
  // Says driving is possible while Avis.pdf says it is impossible, so each of the two driving
  // sentences has a document that disagrees with it.
  noted.notes = {"Patient vu en consultation.", "Conduite possible avec boîte automatique."};
  std::vector<Json> expected;
  // Declared outside the block so that the reading outlives the vault. If it kept pointers or
  // views into the documents, the loop below would read destroyed objects.
  std::shared_ptr<const CoherenceSources> sources;
  {
    const Vault vault = vaultOf({certificate(), doc("Avis.pdf", "", "", {}, "Conduite impossible depuis 2024."),
                                 doc("Bilan 2022.pdf", "", "", {}, "Patiente autonome, se lave sans aide."),
                                 doc("Evaluation.pdf", "", "", {}, "Aide humaine pour la toilette."),
                                 doc("Neuro.pdf", "", "", {}, "Douleur neuropathique des pieds."), noted});
    // The expected verdicts must be computed while the vault still exists, using the overload that
    // takes the vault itself.
    for (const char* s : sentences) expected.push_back(toJson(evaluateCoherence(s, vault)));
    sources = readCoherenceSources(vault);
  }

  // The table reaches most kinds of finding.
  std::set<std::string> kinds;
  for (const Json& v : expected)
    for (const Json& f : v["findings"]) kinds.insert(f["id"].get<std::string>());
  // Without this floor the comparison could pass on sentences that trigger almost nothing. The
  // tests above expect ten different ids, so nine allows for one that this table does not reach.
  EXPECT_GE(kinds.size(), 9u);

  // Forwards then backwards: one evaluation leaves nothing behind for the next.
  const std::size_t n = std::size(sentences);
  for (std::size_t k = 0; k < 2 * n; ++k) {
    // With ten sentences, k = 9 gives 9, k = 10 gives 20 - 1 - 10 = 9 again, and k = 19 gives 0.
    // The last sentence is evaluated twice in a row, and every other one follows a different
    // neighbour on the way back.
    const std::size_t i = k < n ? k : 2 * n - 1 - k;
    // Comparing the JSON checks ids, messages, excerpts and actions together, not just the level.
    EXPECT_EQ(toJson(evaluateCoherence(sentences[i], *sources)), expected[i]) << sentences[i];
  }
}

// The summary has its own label and helper when it has nothing to export. They differ from both
// the waiting and the coherent texts of a verdict.
TEST(CoherenceSummary, EmptyDraftExportsNoAlert) {
  const Json s = coherenceSummary(vaultOf({certificate()}), "", kNow);
  EXPECT_EQ(keysOf(s), (std::vector<std::string>{"schema", "status", "context", "checkedAt", "level", "label",
                                                 "helper", "nonBlocking", "actions", "findings"}));
  EXPECT_EQ(s["schema"], "ombrivel.live-coherence-contract.v1");
  EXPECT_EQ(s["status"], "lab");
  EXPECT_EQ(s["context"], "desktop-mobile-summary");
  EXPECT_EQ(s["checkedAt"], kNow);
  EXPECT_EQ(s["level"], "coherent");
  EXPECT_EQ(s["label"], "Aucune alerte de cohérence exportée");
  EXPECT_EQ(s["helper"],
            "Aucune divergence simple n'est transmise dans ce résumé. Une relecture humaine reste nécessaire.");
  EXPECT_EQ(s["nonBlocking"], true);
  // The action records are present at the top level even when there are no findings.
  EXPECT_EQ(s["actions"], coherenceActionRecords());
  EXPECT_EQ(s["findings"], Json::array());

  // The neutral finding of a sentence with nothing to compare is not an alert either.
  const Json neutral = coherenceSummary(vaultOf({}), kPlaceholder, kNow);
  // The verdict for this sentence holds coherent-basic, and the summary filters it out, so an
  // entry in findings is a real difference.
  EXPECT_EQ(neutral["findings"], Json::array());
  EXPECT_EQ(neutral["label"], "Aucune alerte de cohérence exportée");
}

TEST(CoherenceSummary, FindingsCarryTheActionRecords) {
  const Json s = coherenceSummary(vaultOf({certificate()}), kPlaceholder, kNow);
  EXPECT_EQ(s["level"], "strong_contradiction");
  EXPECT_EQ(s["label"], "Contradiction forte à traiter");
  // With findings present, the label is the verdict's but the helper is the summary's own text
  // about the transfer to the phone.
  EXPECT_EQ(s["helper"],
            "Alertes non bloquantes transmises au telephone pour relecture, correction, justification ou ignore "
            "temporaire.");
  ASSERT_EQ(s["findings"].size(), 2u);
  const Json& walk = s["findings"][0];
  EXPECT_EQ(keysOf(walk), (std::vector<std::string>{"id", "level", "title", "message", "sourceDocument",
                                                    "sourceExcerpt", "actions"}));
  EXPECT_EQ(walk["id"], "walk-strong");
  EXPECT_EQ(walk["sourceDocument"], "Certificat.pdf");
  EXPECT_EQ(walk["sourceExcerpt"], "Certificat.pdf Marche limitée à 100 m avec une canne. Douleur 7/10.");
  // The only member that changes shape from the verdict's finding: records replace the labels,
  // while names and order stay the same.
  EXPECT_EQ(walk["actions"], coherenceActionRecords());
  EXPECT_EQ(s["findings"][1]["id"], "aid");
}

TEST(CoherenceSummary, ExportsFiveAndTakesTheLevelFromThem) {
  // Two limits apply in turn: the verdict keeps six of the seven findings, then the summary
  // exports the first five of those.
  const Json five = coherenceSummary(sevenWalkingDocuments(), "marche 500 m", kNow);
  ASSERT_EQ(five["findings"].size(), 5u);
  EXPECT_EQ(five["findings"][4]["sourceDocument"], "Piece 5.pdf");

  // Five light findings, then a strong one in sixth place: the exported level is light,
  // the label stays the verdict's.
  std::vector<DossierDocument> docs;
  for (int i = 1; i <= 5; ++i) docs.push_back(doc("Piece " + std::to_string(i) + ".pdf", "", "", {}, "Marche 100 m."));
  // Sixth in the vault, so its strong finding is still inside the verdict's six but outside the
  // five exported. That is what lets the level and the label differ below.
  docs.push_back(doc("Recent.pdf", "", "", {}, "Marche 50 m."));
  const Json s = coherenceSummary(vaultOf(std::move(docs)), "marche 200 m", kNow);
  ASSERT_EQ(s["findings"].size(), 5u);
  EXPECT_EQ(s["level"], "light_divergence");
  EXPECT_EQ(s["label"], "Contradiction forte à traiter");
}

// Pins the member names and their order, since the phone depends on this record and a rename here
// would have to be made there too.
TEST(CoherenceContract, SharedRecordAsThePhoneReadsIt) {
  const Json& c = coherenceContract();
  EXPECT_EQ(keysOf(c), (std::vector<std::string>{"schema", "status", "purpose", "principles", "levels", "actions",
                                                 "contexts", "requiredUi", "forbiddenPhrases", "safePhrases"}));
  EXPECT_EQ(coherenceContractSchema(), "ombrivel.live-coherence-contract.v1");
  // The levels' ids are the texts the findings carry, in order of severity.
  ASSERT_EQ(c["levels"].size(), 3u);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(keysOf(c["levels"][i]), (std::vector<std::string>{"id", "label", "severity", "meaning"}));
    // The cast ties the enum's values to the contract: 0, 1 and 2 must be coherent,
    // light_divergence and strong_contradiction. Reordering the enum without the contract's levels
    // breaks this check.
    EXPECT_EQ(c["levels"][i]["id"], toString(static_cast<CoherenceLevel>(i)));
    EXPECT_EQ(c["levels"][i]["severity"], i);
  }
  // None of the three actions is blocking, which agrees with the summary's nonBlocking member.
  EXPECT_EQ(coherenceActionRecords(), Json::parse(R"([
      {"id":"correct","label":"Corriger la saisie","blocking":false},
      {"id":"justify","label":"Justifier l'écart","blocking":false},
      {"id":"ignore","label":"Ignorer pour l'instant","blocking":false}])"));
  // Same texts and same order as the labels in the records above, so a finding means the same in a
  // verdict and in a summary.
  EXPECT_EQ(coherenceActionLabels(),
            (std::vector<std::string>{"Corriger la saisie", "Justifier l'écart", "Ignorer pour l'instant"}));
}

TEST(CoherenceEngineCommands, ResultsMatchTheFunctions) {
  const Vault vault = vaultOf({doc("Avis.pdf", "", "", {}, "Conduite impossible depuis 2024.")});
  // The vault travels as JSON and is read back by the command, so equal results also show that the
  // document's text survives the round trip.
  const Json args = {{"sentence", "je conduis"}, {"vault", toJson(vault)}};
  testing::EngineRun verdict = testing::runEngine("evaluateCoherence", args.dump());
  ASSERT_EQ(verdict.code, 0) << verdict.err;
  EXPECT_EQ(verdict.out, toJson(evaluateCoherence("je conduis", vault)));
  // Equality alone would also hold if both sides found nothing. This shows that the comparison was
  // made on a real finding.
  EXPECT_EQ(verdict.out["findings"][0]["id"], "driving");

  const Json summaryArgs = {{"vault", toJson(vault)}, {"liveCoherenceDraft", "je conduis"}, {"now", kNow}};
  testing::EngineRun summary = testing::runEngine("coherenceSummary", summaryArgs.dump());
  ASSERT_EQ(summary.code, 0) << summary.err;
  EXPECT_EQ(summary.out, coherenceSummary(vault, "je conduis", kNow));

  // Without `now`, the clock's time.
  testing::EngineRun clocked =
      testing::runEngine("coherenceSummary", R"({"vault":{},"liveCoherenceDraft":""})");
  ASSERT_EQ(clocked.code, 0) << clocked.err;
  TimePoint checked;
  // The time changes on each run, so the test only asks that it parses as an ISO time. It also
  // shows that an empty vault and an empty draft are accepted.
  EXPECT_TRUE(parseIsoTime(clocked.out["checkedAt"].get<std::string>(), checked)) << clocked.out["checkedAt"];
}

// Each row has one defect, either an absent argument or one of the wrong type or format, and the
// message has to name that argument. A present but unreadable now is refused, not replaced by the
// clock.
TEST(CoherenceEngineCommands, RefusedArguments) {
  struct Case {
    const char* name;
    const char* input;
    const char* error;
  } cases[] = {
      {"evaluateCoherence", R"({"vault":{}})", "argument manquant : sentence"},
      {"evaluateCoherence", R"({"sentence":3,"vault":{}})", "argument texte attendu : sentence"},
      {"evaluateCoherence", R"({"sentence":"x"})", "argument manquant : vault"},
      {"evaluateCoherence", R"({"sentence":"x","vault":[]})", "argument objet attendu : vault"},
      {"coherenceSummary", R"({"vault":{}})", "argument manquant : liveCoherenceDraft"},
      {"coherenceSummary", R"({"vault":{},"liveCoherenceDraft":"","now":"hier"})", "argument date ISO attendu : now"},
  };
  for (const auto& c : cases) testing::expectRefused(c.name, c.input, c.error);
}

}  // namespace
}  // namespace ombrivel
