#pragma once
// One single packet becomes one dossier document: its text is the composed mobile
// text, its kind, body and urgency come from the phone when it knows them and from
// the document classifier otherwise, and its notes say it must be re-read.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/json.h"
#include "core/record_fields.h"
#include "core/records.h"
#include "analysis/classifier.h"
#include "mobile/digest.h"

namespace ombrivel {

// The conversion is handed its classifier: the engine command gives it the document
// classifier, tests a scripted one.
using MobileClassifier = std::function<Classification(const ClassifierInput&)>;

// "TAG_" and the tag in upper case, every run of characters other than A-Z and 0-9
// turned into one "_": "ALD 100%" gives TAG_ALD_100_, "dictée" TAG_DICT_E.
std::string tagIntent(const std::string& tag);

// `now` (ISO time) dates a packet without createdAt; the id is a new random UUID.
// Name, media type, size, type and organisation from the phone win when set (a
// size must be a positive number); the classifier fills the rest. A metadata
// urgency outside normal/attention/urgent is ignored. Blank tags give no intent.
// `digest`, when given, receives the packet's digest (the import history is built from it).
DossierDocument mobilePacketToDocument(const Json& packet, const std::string& now, const MobileClassifier& classify,
                                       MobileImportDigest* digest = nullptr);

}  // namespace ombrivel
