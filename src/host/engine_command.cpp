/*
 * Runs one named engine function as a filter between two streams. A registry is built afresh for
 * the call, the name is looked up in it, and the input is read to its end and parsed into the
 * object the function receives. The result leaves as a single line of JSON with status 0, while a
 * std::exception from the function ends as a message on the error stream.
 */
#include "host/engine_command.h"

#include <iostream>
#include <iterator>
#include <vector>

#include "core/engine_registry.h"

namespace ombrivel {

// One line per subsystem: each registers its own engine functions.
void registerCoreEngines(EngineRegistry& r);
void registerReadingEngines(EngineRegistry& r);
void registerMobileEngines(EngineRegistry& r);
void registerRightsEngines(EngineRegistry& r);
void registerVaultEngines(EngineRegistry& r);
void registerTextEngines(EngineRegistry& r);
void registerAnalysisEngines(EngineRegistry& r);
void registerKnowledgeEngines(EngineRegistry& r);
void registerIntakeEngines(EngineRegistry& r);
void registerAssessmentEngines(EngineRegistry& r);
void registerDemoEngines(EngineRegistry& r);
void registerPractitionerEngines(EngineRegistry& r);
void registerReportEngines(EngineRegistry& r);
void registerDossierDiagnosticEngines(EngineRegistry& r);
void registerUpdateEngines(EngineRegistry& r);

EngineRegistry buildEngineRegistry() {
  EngineRegistry r;
  registerCoreEngines(r);
  registerReadingEngines(r);
  registerMobileEngines(r);
  registerRightsEngines(r);
  registerVaultEngines(r);
  registerTextEngines(r);
  registerAnalysisEngines(r);
  registerKnowledgeEngines(r);
  registerIntakeEngines(r);
  registerAssessmentEngines(r);
  registerDemoEngines(r);
  registerPractitionerEngines(r);
  registerReportEngines(r);
  registerDossierDiagnosticEngines(r);
  registerUpdateEngines(r);
  return r;
}

int runEngineCommand(const std::string& name, std::istream& in, std::ostream& out, std::ostream& err) {
  EngineRegistry registry = buildEngineRegistry();
  const EngineFunction* fn = registry.find(name);
  // Checked before any input is read, so an unknown name fails without waiting for the stream to
  // end.
  if (!fn) {
    err << "Fonction moteur inconnue : " << name << "\n";
    return 2;
  }
  // Read in blocks: character by character, standard input synchronised with C's stdio
  // cost a third of the time of a command given tens of megabytes.
  std::string text;
  std::vector<char> block(1 << 16);
  // The last, short block makes read() fail yet still holds data, hence the gcount() test: 70,000
  // bytes arrive as 65,536, then 4,464 from a failed read, and the next count of 0 ends the loop.
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0)
    text.append(block.data(), static_cast<std::size_t>(in.gcount()));
  std::string why;
  Json args = parseUntrustedJson(text, &why);
  if (args.is_discarded() || !args.is_object()) {
    err << "Entrée invalide : un objet JSON d'arguments est attendu." << (why.empty() ? "" : " " + why) << "\n";
    return 2;
  }
  try {
    Json result = (*fn)(args);
    out << result.dump(-1, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
  } catch (const std::exception& e) {
    std::string msg = e.what();
    // An exception's text may span several lines; joining them with spaces keeps the error to one.
    for (char& c : msg)
      if (c == '\n') c = ' ';
    err << msg << "\n";
    return 2;
  }
}

}  // namespace ombrivel
