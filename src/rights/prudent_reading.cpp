/*
 * Turns the decisions, limitations, medical pieces, warnings and scores of a dossier into three
 * lists of cautious French sentences, an appeal level and a fixed disclaimer. buildPrudentReading
 * passes one ReadingNotes through a series of steps that only append to it, so the order of the
 * calls is the order in which the sentences are read. Each list then goes through orDefault, which
 * cleans it and supplies a default sentence if nothing is left. The appeal level is worked out
 * apart from the notes, from the recourse scores alone.
 */
#include "rights/prudent_reading.h"

#include "core/text/extractors.h"
#include "core/text/fold.h"
#include "core/text/text_util.h"

namespace ombrivel {

OMBRIVEL_RECORD_DEFINE(PrudentReading)

namespace {

// The comment on hasOldOrIncompleteDocument in the header states this limit as six months, so
// change the two together.
constexpr int kOldDocumentMonths = 6;

// Takes the list by value, so the caller's notes stay as they were. The emptiness test comes after
// uniqueNonEmpty, so a list that the cleaning empties gets the fallback too.
std::vector<std::string> orDefault(std::vector<std::string> items, const char* fallback) {
  items = uniqueNonEmpty(items);
  if (items.empty()) items.push_back(fallback);
  return items;
}

// The three lists as the steps below fill them; each step appends in reading order.
struct ReadingNotes {
  std::vector<std::string> coherent, review, strengthen;
};

// Adds to the coherent list only. Each sentence says what the granted aid may recognise and, for
// the parking card and the RQTH, which other aid it does not open.
void noteGrantedAids(const std::vector<AidDecision>& decisions, ReadingNotes& notes) {
  auto granted = [&](const char* aid) { return hasDecision(decisions, aid, DecisionStatus::granted); };
  // Both cards share one sentence, so holding the two of them still adds a single entry.
  if (granted("CMI_INVALIDITE") || granted("CMI_PRIORITE"))
    notes.coherent.push_back("CMI invalidité / priorité accordée : cela peut reconnaître une difficulté de mobilité, "
                             "de station debout, de fatigabilité ou un besoin de priorité.");
  if (granted("CMI_STATIONNEMENT"))
    notes.coherent.push_back("CMI stationnement accordée : cela peut reconnaître une difficulté importante de "
                             "déplacement, sans ouvrir automatiquement une PCH.");
  if (granted("RQTH"))
    notes.coherent.push_back("RQTH accordée : cela peut reconnaître un retentissement professionnel ou un besoin "
                             "d'aménagement, sans garantir l'AAH.");
}

// Does nothing unless the AAH was refused, so an unread rate or RSDAE is raised only where it
// bears on that refusal. A refusal adds one to three review sentences and one piece of evidence to
// strengthen: with no rate read but the RSDAE mentioned, the review list gains two.
void noteRefusedAah(const std::vector<AidDecision>& decisions, const DecisionSignals& signals, ReadingNotes& notes) {
  if (!hasDecision(decisions, "AAH", DecisionStatus::refused)) return;
  notes.review.push_back("AAH refusée : relire le taux d'incapacité retenu, la RSDAE, les ressources et la capacité "
                         "de travail appréciée séparément.");
  if (signals.incapacityRates.empty())
    notes.review.push_back(
        "Taux d'incapacité non lu clairement : chercher le taux retenu dans la notification officielle.");
  if (!signals.rsdaeMentioned)
    notes.review.push_back("RSDAE non lue clairement : vérifier si la restriction substantielle et durable d'accès "
                           "à l'emploi est mentionnée ou écartée.");
  notes.strengthen.push_back("Pour l'AAH : certificat médical fonctionnel, projet de vie renforcé, exemples de "
                             "travail impossible ou très limité, fatigue, douleur, marche, bras/mains.");
}

// Same pattern as for the AAH, with its own guard, so a dossier where both were refused gets both
// sets of sentences, the AAH ones first.
void noteRefusedPch(const std::vector<AidDecision>& decisions, const DecisionSignals& signals, ReadingNotes& notes) {
  if (!hasDecision(decisions, "PCH", DecisionStatus::refused)) return;
  notes.review.push_back("PCH refusée : relire les critères PCH séparés de l'AAH, des CMI et de la RQTH.");
  if (signals.pchCriteriaMentioned.empty())
    notes.review.push_back("Critères PCH non lus clairement : aide humaine, actes essentiels, surveillance, aides "
                           "techniques, véhicule, logement ou surcoûts à vérifier.");
  notes.strengthen.push_back("Pour la PCH : aide humaine, actes essentiels, surveillance, aides techniques, "
                             "véhicule/logement, devis et preuves concrètes du quotidien.");
}

// The three tests are independent, and one dossier can meet them all. They recognise a limitation
// by its French wording, so these literals must stay in step with the text that fills
// `limitations`: a label reworded there would silently drop its advice here.
void noteFunctionalLimitations(const std::vector<std::string>& limitations, ReadingNotes& notes) {
  // The only limitation that also adds a point to review, since it bears on a possible refusal of
  // the PCH for a vehicle.
  if (anyContains(limitations, "Conduite manuelle impossible")) {
    notes.review.push_back("Conduite manuelle impossible : vérifier si le refus PCH véhicule ou adaptation est "
                           "motivé et si les justificatifs/devis sont présents.");
    notes.strengthen.push_back("Ajouter preuves de conduite impossible, aménagement véhicule, transport, douleur, "
                               "force des mains/bras et avis médical ou ergothérapeutique si disponible.");
  }
  if (anyContains(limitations, "Mobilité très réduite"))
    notes.strengthen.push_back("Ajouter preuves de marche limitée : périmètre de marche, pauses, chutes, "
                               "canne/fauteuil, station debout et conséquences hors domicile.");
  if (anyContains(limitations, "Besoin d'aide humaine"))
    notes.strengthen.push_back("Décrire l'aide quotidienne : toilette, habillage, repas, déplacements, surveillance, "
                               "démarches et fréquence réelle.");
}

// No other step after noteGrantedAids writes to the coherent list, so this sentence closes it when
// present.
void noteMedicalPieces(const std::vector<std::string>& medical, ReadingNotes& notes) {
  if (anyContains(medical, "EMG"))
    notes.coherent.push_back("EMG repéré : pièce utile à relier explicitement aux limitations fonctionnelles, pas "
                             "seulement au diagnostic.");
}

// Adds one pair of sentences however many documents are concerned, and does not say which ones.
void noteOldOrIncompleteDocuments(const std::vector<DossierDocument>& documents, ReadingNotes& notes) {
  if (!hasOldOrIncompleteDocument(documents)) return;
  notes.review.push_back("Document ancien ou lecture incomplète : ne pas conclure sans notification complète, "
                         "dates, motifs et pièces récentes.");
  notes.strengthen.push_back(
      "Remplacer ou compléter les documents anciens/incomplets par des pièces récentes et lisibles.");
}

// What a refusal still lacks before any appeal: its grounds, its deadline, and the
// vigilance signal of aids granted beside aids refused.
void noteRefusalGrounds(const std::vector<AidDecision>& decisions, const std::vector<DecisionWarning>& warnings,
                        const DecisionSignals& signals, ReadingNotes& notes) {
  // The mix of granted and refused aids is not worked out again here: the step relies on the C005
  // warning being in the list it receives.
  if (hasWarning(warnings, WarningCode::C005))
    notes.review.push_back(
        "Accords CMI/RQTH mais AAH/PCH refusées : signal de vigilance, pas preuve automatique d'erreur.");
  // Both flags describe the list as a whole. One refusal with a known reason is enough to set
  // refusedWithReason: if the AAH is refused with its reason known and the PCH without, both flags
  // end up true.
  bool anyRefused = false, refusedWithReason = false;
  for (const auto& d : decisions) {
    if (d.status != DecisionStatus::refused) continue;
    anyRefused = true;
    if (d.officialReasonKnown) refusedWithReason = true;
  }
  if (!refusedWithReason)
    notes.review.push_back("Motifs exacts de refus absents ou peu lisibles : demander/relire la notification "
                           "détaillée avant tout recours.");
  // Needs an actual refusal, because an unread deadline matters only when there is something to
  // contest.
  if (anyRefused && !signals.recourseDeadlineMentioned)
    notes.review.push_back("Délai et voie de recours non lus clairement : relever la date de notification, le RAPO "
                           "ou recours gracieux éventuel et la voie contentieuse indiquée.");
  // Names the aids in one sentence: the entries "AAH" and "PCH" give "Motifs officiels à retrouver
  // pour : AAH, PCH."
  if (!signals.missingOfficialReasons.empty()) {
    notes.review.push_back("Motifs officiels à retrouver pour : " + joined(signals.missingOfficialReasons, ", ") +
                           ".");
  }
}

// The highest score decides; scores are neither added nor averaged. Both limits are inclusive:
// scores of 40 and 69 give medium, while 40 and 70 give to_study. Starting from 0 makes an empty
// list come out as low.
RecourseLevel recourseLevel(const std::vector<RecourseScore>& recourseScores) {
  int best = 0;
  for (const auto& s : recourseScores) best = std::max(best, s.score);
  return best >= 70 ? RecourseLevel::to_study : best >= 45 ? RecourseLevel::medium : RecourseLevel::low;
}

}  // namespace

// The first document that matches settles the answer, and an empty list gives false. A document
// without a date skips the age test but still goes through the two reading tests, and a recent
// date does not make up for a failed or partial reading.
bool hasOldOrIncompleteDocument(const std::vector<DossierDocument>& documents) {
  for (const auto& d : documents) {
    if (d.detectedDate && isOlderThanMonths(*d.detectedDate, kOldDocumentMonths)) return true;
    if (d.ocrStatus == OcrStatus::partial || d.ocrStatus == OcrStatus::failed) return true;
    if (d.readingQuality == ReadingQuality::partial || d.readingQuality == ReadingQuality::uncertain ||
        d.readingQuality == ReadingQuality::metadata_only)
      return true;
  }
  return false;
}

// `limitations` and `medical` have the same type, so swapping them would compile and quietly lose
// their sentences. `documents` serves only the age and reading check, and `recourseScores` only
// the level.
PrudentReading buildPrudentReading(const std::vector<DossierDocument>& documents,
                                   const std::vector<AidDecision>& decisions,
                                   const std::vector<std::string>& limitations,
                                   const std::vector<std::string>& medical,
                                   const std::vector<DecisionWarning>& warnings,
                                   const std::vector<RecourseScore>& recourseScores,
                                   const DecisionSignals& signals) {
  ReadingNotes notes;
  // For the review list, this order puts the AAH first, then the PCH, driving, old documents and
  // finally the grounds and deadlines of refusals.
  noteGrantedAids(decisions, notes);
  noteRefusedAah(decisions, signals, notes);
  noteRefusedPch(decisions, signals, notes);
  noteFunctionalLimitations(limitations, notes);
  noteMedicalPieces(medical, notes);
  noteOldOrIncompleteDocuments(documents, notes);
  noteRefusalGrounds(decisions, warnings, signals, notes);

  PrudentReading p;
  p.coherentDecisions =
      orDefault(notes.coherent, "Aucune décision accordée suffisamment claire pour expliquer une cohérence globale.");
  p.pointsToReview = orDefault(
      notes.review, "Relire la notification officielle, les motifs, les dates et les pièces avant toute conclusion.");
  p.evidenceToStrengthen =
      orDefault(notes.strengthen,
                "Renforcer le dossier avec des limitations fonctionnelles concrètes, datées et reliées aux justificatifs.");
  // Independent of the lists above: a long list of points to review does not raise the level.
  p.recourseLevel = recourseLevel(recourseScores);
  // Set whatever the level, so even a reading marked to_study carries the disclaimer.
  p.noPromise =
      "Aucune promesse de résultat : Ombrivel aide à préparer une relecture ou un recours, sans conclure à une erreur "
      "de la décision officielle.";
  return p;
}

}  // namespace ombrivel
