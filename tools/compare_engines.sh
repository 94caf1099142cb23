#!/usr/bin/env bash
# Runs the same `ombrivel engine NAME` commands against two builds and compares what
# they answer: standard output, standard error and exit code. Meant for changes that
# must not change behaviour (build reorganisations, refactors).
#
#   tools/compare_engines.sh OLD_BINARY NEW_BINARY
#
# Prints "N commands, N identical" and the differences; exits 1 when anything differs.
# ONLY=REGEX (e.g. ONLY='dossierScore|foldText') runs only the engines it matches.
# Inputs derived from an engine (the demonstration vaults, their scores, an encrypted
# vault, the example packet) are computed once with OLD and given to both, so that
# random ids and the clock do not count as differences. Commands whose answer itself
# carries fresh ids or the time are compared with those masked. With the sources
# next to this script, it also names the registered engines that no command reaches.
set -euo pipefail

if [[ $# -ne 2 || ! -x "$1" || ! -x "$2" ]]; then
  echo "usage: $0 OLD_BINARY NEW_BINARY" >&2
  exit 2
fi
command -v jq >/dev/null || { echo "jq is needed" >&2; exit 2; }
OLD=$(realpath "$1")
NEW=$(realpath "$2")
SRC=$(cd "$(dirname "$0")/.." && pwd)/src
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export LC_ALL=C.UTF-8
# Neither build may touch the user's own data while it runs.
export HOME="$WORK/home" XDG_DATA_HOME="$WORK/home/data" XDG_CONFIG_HOME="$WORK/home/config"
mkdir -p "$HOME"

NOW="2025-03-14T10:00:00.000Z"
SCENARIOS=(motor terrain chronic caregiver appeal)
CASES="$WORK/cases.jsonl"
: >"$CASES"

# add ENGINE ARGS_JSON [MASK]: one command. MASK is "ids" (fresh uuids and ISO times
# replaced before comparing) or "qr" (the session's random token and its picture).
add() {
  jq -cn --arg engine "$1" --argjson args "$2" --arg mask "${3:-}" '{engine: $engine, args: $args, mask: $mask}' >>"$CASES"
}

# engine_old ENGINE ARGS_JSON: OLD's answer, for inputs derived from an engine.
engine_old() {
  printf '%s' "$2" | "$OLD" engine "$1"
}

# --- inputs ----------------------------------------------------------------------------
LETTERS=(
  "Maison départementale des personnes handicapées
Décision du 12 mars 2025 : refus de la prestation de compensation du handicap (PCH).
Motif : les conditions d'accès à l'aide humaine ne sont pas remplies.
Vous pouvez former un recours administratif préalable obligatoire dans un délai de deux mois."
  "CAF de la Gironde — notification
Votre demande d'allocation aux adultes handicapés (AAH) est accordée du 01/04/2025 au 31/03/2030.
Taux d'incapacité reconnu : entre 50 % et 79 %, restriction substantielle et durable d'accès à l'emploi."
  "Certificat médical
Je soussigné, Docteur Martin, certifie que Mme Durand présente une lombosciatique chronique.
Périmètre de marche limité à 200 mètres, douleur évaluée à 7/10, utilise une canne au quotidien.
Conduite automobile impossible depuis janvier 2024. Fait le 3 février 2025."
  "Compte rendu de consultation du 15/01/2025
Patient sans aide technique, marche sans limitation, aucune douleur rapportée.
Peut conduire. Pas de retentissement sur la vie quotidienne."
  "MDPH du Nord - Commission des droits et de l'autonomie (CDAPH)
Reconnaissance de la qualité de travailleur handicapé (RQTH) : accord pour 5 ans.
Orientation professionnelle vers le marché du travail. Carte mobilité inclusion mention priorité : refus."
  "Bilan ergothérapique : difficultés de préhension de la main droite, port de charges impossible,
épaule gauche douloureuse, besoin d'une aide humaine pour la toilette et l'habillage. Dossier du 2023-11-08."
  "Lettre de l'aidant : je m'occupe de ma mère tous les jours, elle a besoin d'aide pour les repas,
les courses et les rendez-vous médicaux. Je suis épuisée et je voudrais un relais."
  "CERTIFlCAT MEDlCAL 0BLIGAT0IRE - dec1aration du rnedecin traitant ; perimetre de rnarche 50 rn
d0uleur 9/10 - fatigabi1ite majeure"
  "Courrier du rectorat : l'accompagnement par une AESH est notifié pour l'année scolaire 2025-2026,
à raison de 12 heures par semaine. Scolarisation en ULIS."
  ""
)
QUERIES=(
  "AAH refus" "recours MDPH" "carte mobilité inclusion" "aidant familial épuisé" "fatigue chronique travail"
  "PCH aide humaine" "RQTH" "je ne peux plus marcher" "école enfant AESH" "" "douleur" "invalidité pension"
  "logement adapté" "mdph-recours"
)

# The five demonstration dossiers, made once by OLD; two of them at a practitioner's too.
for id in "${SCENARIOS[@]}"; do
  engine_old demoScenarioVault "$(jq -cn --arg id "$id" '{id: $id, role: "home"}')" >"$WORK/vault-$id-home.json"
done
for id in motor caregiver; do
  engine_old demoScenarioVault "$(jq -cn --arg id "$id" '{id: $id, role: "pro"}')" >"$WORK/vault-$id-pro.json"
done
jq -cn '{version: "1.0.0", createdAt: "2025-01-01T00:00:00.000Z", role: "home", documents: [], timeline: [],
         mobileImportHistory: [], mobileExportHistory: [],
         consents: {legalAccepted: true, sensitiveDataAccepted: true, localAnalysisAccepted: true}}' \
  >"$WORK/vault-empty-home.json"
VAULTS=()
for id in "${SCENARIOS[@]}"; do VAULTS+=("$WORK/vault-$id-home.json"); done
VAULTS+=("$WORK/vault-empty-home.json")

PACKET=$(engine_old exampleMobilePacket "{\"now\":\"$NOW\"}")
CERFA_IDS=$(engine_old searchCerfaForms '{"query":""}' | jq -r '.[].id' | head -n 6)

# --- commands --------------------------------------------------------------------------
# The demonstration itself.
for id in "${SCENARIOS[@]}" unknown; do
  add demoScenarioVault "$(jq -cn --arg id "$id" '{id: $id}')" ids
done
add demoScenarioVault '{"id":"appeal","role":"pro"}' ids

# Every engine that reads a dossier, on each vault.
for vf in "${VAULTS[@]}"; do
  va=$(jq -c '{vault: .}' "$vf")
  da=$(jq -c '{documents: .documents}' "$vf")
  for e in dossierScore dossierChecks walkingPerimeterChecks readingRisk shareReadiness versionGroups packActionCards \
           nextActions dossierMap scoreExplanationLines dictationDossierFields dailyRealityLines dictationSignals \
           proCaseRows preEvaluateRights; do
    add "$e" "$va"
  done
  for e in assessDossier rightsDossierText analyzeDecisions packsForDossier guidanceBonus; do add "$e" "$da"; done
done

# The rest of the dossier engines on three dossiers, and on the practitioner's vaults.
i=0
for vf in "$WORK/vault-motor-home.json" "$WORK/vault-chronic-home.json" "$WORK/vault-appeal-home.json" \
          "$WORK/vault-motor-pro.json" "$WORK/vault-caregiver-pro.json"; do
  i=$((i + 1))
  vault=$(cat "$vf")
  va=$(jq -cn --argjson v "$vault" '{vault: $v}')
  draft=$([[ $((i % 2)) -eq 0 ]] && echo "Je marche 2 km sans canne, aucune douleur, je conduis tous les jours." || echo "")
  add coherenceSummary "$(jq -cn --argjson v "$vault" --arg d "$draft" --arg now "$NOW" \
    '{vault: $v, liveCoherenceDraft: $d, now: $now}')"
  add buildDesktopSummary "$(jq -cn --argjson v "$vault" --arg d "$draft" --arg now "$NOW" \
    '{vault: $v, role: $v.role, liveCoherenceDraft: $d, now: $now}')"
  add proCaseRows "$(jq -cn --argjson v "$vault" '{vault: $v, demo: true}')"
  add bugReport "$(jq -cn --argjson v "$vault" --arg now "$NOW" \
    '{state: {role: $v.role, demoMode: true, vault: $v, vaultStored: true, lastAction: "demo"}, now: $now}')"
  [[ $i -le 3 ]] || continue
  add explainDocuments "$(jq -cn --argjson v "$vault" '{documents: $v.documents, count: 2}')"
  add analyseCertificate "$(jq -cn --argjson v "$vault" --arg now "$NOW" '{vault: $v, now: $now}')"
  add dossierDiagnosticText "$(jq -cn --argjson v "$vault" --arg now "$NOW" --arg demo "$([[ $i -eq 1 ]] && echo motor)" \
    '{vault: $v, demo: $demo, now: $now}')"
  add evaluateCoherence "$(jq -cn --argjson v "$vault" '{vault: $v, sentence: "Je ne peux pas marcher plus de 100 mètres et je ne conduis plus."}')"
  # Engines that take another engine's result: given OLD's, so both read the same input.
  score=$(engine_old dossierScore "$va")
  for e in scoreExplanationLines shareReadiness packActionCards nextActions dossierMap; do
    add "$e" "$(jq -cn --argjson v "$vault" --argjson s "$score" '{vault: $v, score: $s}')"
  done
  add preEvaluateRights "$(jq -cn --argjson v "$vault" --argjson s "$score" '{vault: $v, dossierScore: $s}')"
  analysis=$(engine_old analyseCertificate "$(jq -cn --argjson v "$vault" --arg now "$NOW" '{vault: $v, now: $now}')")
  add cdaphImpact "$(jq -cn --argjson a "$analysis" '{analysis: $a}')"
  add underEvaluationRisks "$(jq -cn --argjson a "$analysis" '{analysis: $a}')"
  first=$(jq -c '.documents[0] // {}' "$vf")
  for e in readingLabel selectOcrExcerpt; do add "$e" "$(jq -cn --argjson d "$first" '{document: $d}')"; done
  add reviewDocumentText "$(jq -cn --argjson d "$first" --arg t "${LETTERS[2]}" '{document: $d, text: $t}')"
done

# The vault's encryption: a fixed iv; the envelope is OLD's, opened by both.
for vf in "$WORK/vault-motor-home.json"; do
  ea=$(jq -cn --slurpfile v "$vf" '{password: "correct horse battery", vault: $v[0], iv: [1,2,3,4,5,6,7,8,9,10,11,12]}')
  add encryptVault "$ea" ids
  envelope=$(engine_old encryptVault "$ea" | jq -r .)
  for pw in "correct horse battery" "wrong"; do
    add decryptVault "$(jq -cn --arg e "$envelope" --arg p "$pw" '{password: $p, envelope: $e}')"
  done
done
add parseBackup "$(jq -cn --slurpfile v "$WORK/vault-terrain-home.json" '{text: ({vault: $v[0]} | tojson)}')"
add parseBackup '{"text":"pas du JSON"}'

# Letters: every engine of one text.
for n in "${!LETTERS[@]}"; do
  text=${LETTERS[$n]}
  ta=$(jq -cn --arg t "$text" '{text: $t}')
  for e in detectAidDecisions detectLimitations detectMedicalEvidence matchGuidanceRules extractWalkingDistance \
           extractPainScore detectDocumentDate; do
    add "$e" "$ta"
  done
  add classifyDocument "$(jq -cn --arg t "$text" '{name: "courrier.pdf", mimeType: "application/pdf", textContent: $t, size: 48213}')"
  decisions=$(engine_old detectAidDecisions "$ta")
  add readDecisionSignals "$(jq -cn --arg t "$text" --argjson d "$decisions" '{text: $t, decisions: $d}')"
  [[ $n -lt 4 ]] || continue
  for e in foldText foldTextDashes foldTextPunctuation repairOcrText restoreAccents shortenAdvice shortenPackTitle \
           looksOcrDamaged mentionsUpperLimb \
           mentionsAidUse mentionsNoAid mentionsDrivingImpossible mentionsDrivingPossible mentionsNoPain slugify \
           shortenText; do
    add "$e" "$ta"
  done
  add extractWalkingDistance "$(jq -cn --arg t "$text" '{text: $t, variant: "rights"}')"
  add shortenText "$(jq -cn --arg t "$text" '{text: $t, max: 40}')"
  add excerptAround "$(jq -cn --arg t "$text" '{text: $t, keywords: ["refus", "marche", "aide"]}')"
  add mobilePacketToDocument "$(jq -cn --arg t "$text" --arg now "$NOW" \
    '{packet: {schema: "ombrivel-mobile", document: {name: "photo.jpg", text: $t}}, now: $now}')" ids
  add evaluateCoherence "$(jq -cn --arg t "$text" --slurpfile v "$WORK/vault-chronic-home.json" '{sentence: $t, vault: $v[0]}')"
done
for name in "notification-mdph.pdf" "Refus MDPH PCH.pdf" "certificat_medical.jpg" "avis-impot-2024.pdf" "x"; do
  add classifyDocument "$(jq -cn --arg n "$name" '{name: $n, mimeType: "image/jpeg", size: 1200}')"
done

# Searches.
for q in "${QUERIES[@]}"; do
  qa=$(jq -cn --arg q "$q" '{query: $q}')
  for e in searchPacks matchScenarios searchCerfaForms; do add "$e" "$qa"; done
done
for q in "AAH refus" "aidant familial épuisé" ""; do add searchPacks "$(jq -cn --arg q "$q" '{query: $q, limit: 12}')"; done
add listPackViews '{}'
for n in 1 7 31 32 0 2.5; do add findPackView "{\"pack\":$n}"; done
while read -r id; do add findCerfaForm "$(jq -cn --arg id "$id" '{id: $id}')"; done <<<"$CERFA_IDS"
add findCerfaForm '{"id":"inconnu"}'

# The phone's packets.
pa=$(jq -cn --argjson p "$PACKET" '{packet: $p}')
for e in mobileReadableText mobileImportDigest composeMobileText; do add "$e" "$pa"; done
add mobilePacketToDocument "$(jq -cn --argjson p "$PACKET" --arg now "$NOW" '{packet: $p, now: $now}')" ids
add expandMobilePacket "$(jq -cn --argjson p "$PACKET" --arg now "$NOW" '{value: $p, now: $now}')"
add expandMobilePacket "$(jq -cn --arg now "$NOW" '{value: 3, now: $now}')"
add checkMobilePackets "$(jq -cn --argjson p "$PACKET" '{packets: [$p, {}, 7, {schema: "autre", appVersion: "0.0.1"}]}')"
add checkMobilePackets '{"packets":[]}'
add exampleMobilePacket "{\"now\":\"$NOW\"}"
add newQrSession "$(jq -cn --arg now "$NOW" '{mode: "patient-pc", pageHost: "127.0.0.1", pagePort: 8080, now: $now}')" qr
for ab in '"1.2.0","1.10.0"' '"2.0","2.0.0"' '"1.0.0-beta","1.0.0"'; do
  add compareVersions "$(jq -cn "[$ab] | {a: .[0], b: .[1]}")"
done

# Files read from disk.
printf '%s\n' "${LETTERS[0]}" >"$WORK/refus-pch.txt"
printf '%s\n' "${LETTERS[2]}" >"$WORK/certificat.txt"
# A one-page PDF with a text layer, its cross-reference table counted in bytes.
pdf_objects=(
  "<< /Type /Catalog /Pages 2 0 R >>"
  "<< /Type /Pages /Kids [3 0 R] /Count 1 >>"
  "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Contents 4 0 R /Resources << /Font << /F1 5 0 R >> >> >>"
  "<< /Length 87 >>
stream
BT /F1 12 Tf 72 760 Td (Notification MDPH : refus de la PCH du 12 mars 2025, recours possible.) Tj ET
endstream"
  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>"
)
{
  pdf="%PDF-1.4"$'\n'
  offsets=()
  for i in "${!pdf_objects[@]}"; do
    offsets+=("${#pdf}")
    pdf+="$((i + 1)) 0 obj"$'\n'"${pdf_objects[$i]}"$'\n'"endobj"$'\n'
  done
  xref=${#pdf}
  pdf+="xref"$'\n'"0 $((${#pdf_objects[@]} + 1))"$'\n'"0000000000 65535 f "$'\n'
  for o in "${offsets[@]}"; do pdf+=$(printf '%010d 00000 n ' "$o")$'\n'; done
  pdf+="trailer"$'\n'"<< /Size $((${#pdf_objects[@]} + 1)) /Root 1 0 R >>"$'\n'"startxref"$'\n'"$xref"$'\n'"%%EOF"$'\n'
  LC_ALL=C printf '%s' "$pdf" >"$WORK/notification.pdf"
}
for f in refus-pch.txt certificat.txt notification.pdf absent.txt; do
  add readFileText "$(jq -cn --arg p "$WORK/$f" '{path: $p}')"
  add readAndClassifyFile "$(jq -cn --arg p "$WORK/$f" '{path: $p}')" ids
done
add readFileText "$(jq -cn --arg p "$WORK/notification.pdf" '{path: $p, mimeType: "application/pdf"}')"
for spec in '"releve.pdf","application/pdf",120000' '"photo.heic","image/heic",3000' '"gros.pdf","application/pdf",90000000' \
            '"vide.txt","text/plain",0' '"script.exe","application/x-msdownload",5000'; do
  add checkFile "$(jq -cn "[$spec] | {name: .[0], mimeType: .[1], size: .[2], knownKeys: [\"releve.pdf:120000\"]}")" ids
done

# Small engines of their own arguments.
for b in 0 1023 1024 1048575 1048576 26214400; do add formatByteSize "{\"bytes\":$b}"; done
for u in normal attention urgent autre; do add urgencyLevel "{\"urgency\":\"$u\"}"; done
add fileTimeStamp "{\"at\":\"$NOW\"}"
for d in "2024-09-13" "2024-09-15" "2020-01-01" "pas une date"; do
  add isOlderThanMonths "$(jq -cn --arg d "$d" --arg now "$NOW" '{date: $d, months: 6, today: $now}')"
done
for s in 95 85 84.5 60 40 10 -3; do add gradeCertificate "{\"score\":$s}"; done
for s in "" motor appeal; do
  add certificateTemplateFileName "$(jq -cn --arg s "$s" --arg now "$NOW" '{demoScenario: $s, now: $now}')"
done
add localDiagnosticReport "$(jq -cn --arg now "$NOW" '{state: {role: "pro", lastError: "Erreur de test"}, now: $now}')"
add bugReport "$(jq -cn --arg now "$NOW" '{now: $now}')"

# Updates.
for url in "https://tamsere.fr/releases/ombrivel.AppImage" "http://tamsere.fr/x" "https://evil.example/ombrivel" \
           "https://tamsere.fr.evil.example/x"; do
  add isAllowedUpdateUrl "$(jq -cn --arg u "$url" '{url: $u}')"
  add chooseInstallerFileName "$(jq -cn --arg u "$url" '{url: $u}')"
done
add chooseInstallerFileName '{"url":"https://tamsere.fr/a/b/setup.deb","fileName":"../../etc/passwd"}'
for m in '{"latestVersion":"1.2.3","installerUrl":"https://tamsere.fr/i.deb","notes":"Corrections"}' '{"version":3}' '[]' 'x'; do
  add parseUpdateManifest "$(jq -cn --arg b "$m" '{body: $b}')"
done
release='{"version":"0.2.0","notes":"Nouveautés","date":"2025-03-01","platforms":{"linux-x86_64":{"url":"https://tamsere.fr/o.AppImage","size":1000,"signature":"'$(printf 'A%.0s' {1..86})'=="}}}'
for platform in linux-x86_64 linux-aarch64; do
  add parseSignedRelease "$(jq -cn --arg b "$release" --arg p "$platform" '{body: $b, platform: $p}')"
done
add parseSignedRelease '{"body":"{}"}'
for o in '"0.2.0","0.1.159"' '"0.1.159","0.1.159"' '"0.1.9","0.1.10"'; do
  add isNewerVersion "$(jq -cn "[$o] | {offered: .[0], current: .[1]}")"
done
add verifyUpdateSignature '{"signature":"AAAA","data":"bonjour"}'
add updateProgressLine '{"updateInfo":{"progressPercent":42,"downloadedBytes":3145728,"downloadTotalBytes":7340032}}'
add updateProgressLine '{"updateInfo":{"status":"idle"}}'

# Refused inputs: the error text and exit code count too.
add dossierScore '{}'
add classifyDocument '{"name":3}'
add formatByteSize '{"bytes":"x"}'
add nonExistentEngine '{}'

# --- run both and compare --------------------------------------------------------------
# run BINARY ENGINE ARGS MASK OUT: the answer as three parts (exit code, stdout, stderr).
run() {
  local rc=0
  printf '%s' "$3" | "$1" engine "$2" >"$5.out" 2>"$5.err" || rc=$?
  case "$4" in
    ids)
      sed -E -i -e 's/[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}/<uuid>/g' \
        -e 's/[0-9]{4}-[0-9]{2}-[0-9]{2}T[0-9]{2}:[0-9]{2}:[0-9]{2}(\.[0-9]+)?(Z|[+-][0-9]{2}:?[0-9]{2})?/<time>/g' "$5.out"
      ;;
    qr)
      jq -c '.qrSvg = "<picture>" | .session.sessionId = "<id>" | .session.oneTimeToken = "<token>"' "$5.out" \
        >"$5.tmp" && mv "$5.tmp" "$5.out"
      ;;
  esac
  { echo "exit $rc"; echo "--- stdout"; cat "$5.out"; echo "--- stderr"; cat "$5.err"; } >"$5"
}

# The difference of one command, JSON answers indented so the diff names the member;
# a difference indenting hides (how a number is written) is shown as it was printed.
show_difference() {
  local side
  for side in old new; do
    { sed -n '1,2p' "$WORK/$side"; jq . "$WORK/$side.out" 2>/dev/null || cat "$WORK/$side.out"
      echo "--- stderr"; cat "$WORK/$side.err"; } >"$WORK/$side.shown"
  done
  if cmp -s "$WORK/old.shown" "$WORK/new.shown"; then
    diff -u --label old --label new "$WORK/old" "$WORK/new" || true
  else
    diff -u --label old --label new "$WORK/old.shown" "$WORK/new.shown" || true
  fi
}

total=0
same=0
declare -A reached=()
while IFS= read -r line; do
  engine=$(jq -r .engine <<<"$line")
  [[ -z "${ONLY:-}" || "$engine" =~ ^($ONLY)$ ]] || continue
  args=$(jq -c .args <<<"$line")
  mask=$(jq -r .mask <<<"$line")
  reached[$engine]=1
  total=$((total + 1))
  # Side by side: the two builds share nothing but the inputs.
  run "$OLD" "$engine" "$args" "$mask" "$WORK/old" &
  run "$NEW" "$engine" "$args" "$mask" "$WORK/new"
  wait
  if cmp -s "$WORK/old" "$WORK/new"; then
    same=$((same + 1))
  else
    echo "=== $engine $(head -c 300 <<<"$args")"
    show_difference | head -n 80
  fi
done <"$CASES"

if [[ -d "$SRC" && -z "${ONLY:-}" ]]; then
  registered=$(grep -rhoE 'r\.add\("[A-Za-z]+"|addTextToText\(r, "[A-Za-z]+"|\{"mentions[A-Za-z]+", mentions' "$SRC" |
    grep -oE '"[A-Za-z]+"' | tr -d '"' | sort -u)
  missing=()
  for e in $registered; do [[ -n "${reached[$e]:-}" ]] || missing+=("$e"); done
  echo "$(wc -w <<<"$registered") engines registered in the sources; without a command: ${missing[*]:-none}"
fi
echo "$total commands, $same identical"
[[ $total -eq $same ]]
