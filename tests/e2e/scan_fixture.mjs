// A letter as a scanner gives it: pages that are only pictures, in a PDF with no text
// layer (shared by the browser and the desktop-window tests of the scanned import).
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

// A4 pages drawn at 150 dpi by ImageMagick, put into a PDF with no text layer.
export function scannedPdf(pages) {
  const dir = mkdtempSync(join(tmpdir(), 'ombrivel-scan-'));
  try {
    const font = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf';
    const lines = [
      'Maison départementale des personnes handicapées du Rhône',
      'Notification de décision de la commission, le 14 mars 2026',
      'La commission a prononcé un refus de la prestation de compensation.',
      'Recours possible dans un délai de deux mois.',
    ];
    const files = [];
    for (let p = 1; p <= pages; p += 1) {
      const args = ['-size', '1240x1754', 'xc:white', '-density', '150', '-units', 'PixelsPerInch', '-fill', 'black',
        '-font', font, '-pointsize', '24'];
      lines.forEach((line, i) => args.push('-annotate', `+90+${160 + 60 * i}`, `${line} (page ${p})`));
      files.push(join(dir, `page${p}.png`));
      execFileSync('convert', [...args, files[files.length - 1]]);
    }
    execFileSync('img2pdf', [...files, '-o', join(dir, 'courrier.pdf')]);
    return readFileSync(join(dir, 'courrier.pdf'));
  } finally {
    rmSync(dir, { recursive: true, force: true });
  }
}
