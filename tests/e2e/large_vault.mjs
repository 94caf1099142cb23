// A synthetic dossier for the large-size tests and benchmarks: ordinary letters (MDPH,
// CPAM, certificates, life project) cut to a given length, the same at every run.
const PHRASES = [
  'La MDPH demande des pièces complémentaires pour étudier le dossier.',
  'Certificat médical : marche limitée à environ 200 mètres, douleur 6/10, fatigue.',
  "Je marche peu, je fatigue vite et j'ai besoin d'aide pour les courses et la toilette.",
  'La CPAM vous informe de la fin de vos indemnités journalières au 12/05/2025.',
  'Décision de rejet de la PCH ; délai de recours de deux mois à compter de la notification.',
  "Justificatif de domicile et avis d'imposition à joindre avant la date limite.",
  'Le médecin conseil a examiné votre situation ; une pension d\'invalidité peut être étudiée.',
  'Accusé de réception de votre dossier ; référence 2024-118-77 ; service prestations.',
  'Les douleurs neuropathiques limitent la préhension : difficultés pour tenir un objet.',
  'Projet de vie : sorties rares, habillage avec aide, quotidien organisé autour des soins.',
];
const TYPES = ['Courrier administratif', 'Certificat médical', 'Projet de vie', 'Courrier CPAM'];
const ORGS = ['MDPH', 'Médecin', 'Utilisateur', 'CPAM', 'À vérifier'];
const INTENTS = [['MDPH_CASE', 'MISSING_DOCUMENTS'], ['MEDICAL_CERTIFICATE'], ['LIFE_PROJECT'], ['INVALIDITY_CPAM']];

export function largeVault(count, chars) {
  let seed = 42;
  const next = () => (seed = (seed * 1103515245 + 12345) % 2147483648);
  const documents = [];
  for (let i = 0; i < count; i++) {
    let text = '';
    while (text.length < chars) text += PHRASES[next() % PHRASES.length] + ' ';
    documents.push({
      id: 'doc-' + i,
      name: `Document ${i} ${TYPES[i % 4]}.pdf`,
      type: TYPES[i % 4],
      organization: ORGS[i % 5],
      size: chars,
      addedAt: '2026-01-01T00:00:00.000Z',
      urgency: i % 7 === 0 ? 'attention' : 'normal',
      notes: ['Document utile', 'Vérifier la date et la lisibilité'],
      suggestedActions: ['Contrôler que les limitations fonctionnelles sont décrites clairement'],
      intents: INTENTS[i % 4],
      confidence: 0.8,
      ocrStatus: i % 11 === 0 ? 'partial' : 'success',
      readingQuality: 'complete',
      ocrText: text.slice(0, chars),
      extractedChars: chars,
    });
  }
  return {
    version: '0.1.159-lab',
    createdAt: '2026-01-01T00:00:00.000Z',
    role: 'home',
    documents,
    timeline: [],
    mobileImportHistory: [],
    mobileExportHistory: [],
    consents: { legalAccepted: true, sensitiveDataAccepted: true, localAnalysisAccepted: true },
  };
}
