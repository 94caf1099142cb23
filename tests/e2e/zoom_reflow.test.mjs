// A person with low vision: every screen of both roles, on a demonstration dossier,
// read with the text twice as large (nothing cut off or spilling out of its box, no
// sideways scrolling) and in a window 320 CSS pixels wide (the page reflows into one
// column, no sideways scrolling); and a person who asks for less motion gets no
// smooth scrolling, from the style sheet or from the page's own scrolls.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { startServer, launchBrowser, openPage, settle } from './harness.mjs';

let browser;
before(async () => { browser = await launchBrowser(); });
after(async () => { await browser?.close(); });

const sections = ['home', 'import', 'mobile', 'vault', 'dossier', 'rights', 'lost', 'export', 'summary', 'timeline',
  'alerts', 'decision', 'certificate', 'demo', 'privacy', 'limits', 'guide', 'about', 'checklist', 'diagnostic',
  'updates', 'help'];

const go = async (page, section) => { await page.evaluate((s) => window.ombrivelSwitchSection(s), section); await settle(page); };
const splashGone = (page) => page.getByText(/^Bonjour /).waitFor({ state: 'detached', timeout: 8000 });

// Home role on the first demonstration, then every section; then the professional role.
async function everyScreen(page, visit) {
  await page.getByRole('button', { name: /^Particulier/ }).click();
  await settle(page);
  await page.getByRole('button', { name: 'Dossier de démonstration' }).click();
  await settle(page);
  for (const role of ['particulier', 'pro']) {
    for (const section of sections) {
      await go(page, section);
      await visit(`${role} ${section}`);
    }
    if (role === 'particulier') {
      await page.evaluate(() => document.querySelector('[data-action="switchRole"]').click());
      await settle(page);
      await splashGone(page);
    }
  }
}

// The page scrolls sideways: the elements that stick out on the right, for the message.
function sideways() {
  const root = document.documentElement;
  const width = root.clientWidth;
  if (root.scrollWidth <= width) return null;
  const scrolls = (el) => /auto|scroll/.test(getComputedStyle(el).overflowX);
  const out = [...document.body.querySelectorAll('*')].filter((el) => {
    const box = el.getBoundingClientRect();
    if (box.width === 0 || box.right <= width + 1 || el.closest('.sr-only')) return false;
    for (let up = el.parentElement; up && up !== document.body; up = up.parentElement) if (scrolls(up)) return false;
    // The innermost culprits: what sticks out by itself, not because of a child.
    return ![...el.children].some((c) => c.getBoundingClientRect().right > width + 1);
  });
  return `${root.scrollWidth} px > ${width} px : ` + out.slice(0, 4).map((el) =>
    `${el.tagName.toLowerCase()}${el.className ? '.' + String(el.className).trim().replace(/\s+/g, '.') : ''} ` +
    `« ${el.textContent.trim().replace(/\s+/g, ' ').slice(0, 40)} » (${Math.round(el.getBoundingClientRect().right)} px)`).join(' ; ');
}

// Text that does not fit the box that holds it: cut off (overflow hidden) or spilling
// over what follows (overflow visible, fixed size). Boxes that scroll keep their text
// reachable and are left out, as are hidden and screen-reader-only texts.
function textLost() {
  const lost = [];
  for (const el of document.querySelectorAll('.shell *')) {
    if (el.closest('.sr-only, svg, textarea, select, input, pre')) continue;
    // Inside a box hidden by clipping (a table head kept for screen readers only).
    let clipped = false;
    for (let up = el; up && !clipped; up = up.parentElement) clipped = getComputedStyle(up).clip !== 'auto';
    if (clipped) continue;
    const style = getComputedStyle(el);
    // Table parts report no box of their own; their table is measured instead.
    if (style.display === 'inline' || style.display === 'contents' || style.display.startsWith('table-') || /auto|scroll/.test(style.overflowX + style.overflowY)) continue;
    if (!el.getClientRects().length || !el.innerText || !el.innerText.trim()) continue;
    const wide = el.scrollWidth > el.clientWidth + 1;
    const tall = el.scrollHeight > el.clientHeight + 1;
    if (!wide && !tall) continue;
    // Only the innermost box: its parents overflow because of it.
    if ([...el.children].some((c) => lost.includes(c))) continue;
    lost.push(el);
  }
  return lost.filter((el) => !lost.some((other) => other !== el && el.contains(other))).slice(0, 5).map((el) =>
    `${el.tagName.toLowerCase()}${el.className ? '.' + String(el.className).trim().replace(/\s+/g, '.') : ''} ` +
    `« ${el.innerText.trim().replace(/\s+/g, ' ').slice(0, 40)} » (${el.scrollWidth}×${el.scrollHeight} dans ${el.clientWidth}×${el.clientHeight})`);
}

test('at 320 CSS pixels wide, no screen of either role scrolls sideways', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    await page.setViewportSize({ width: 320, height: 640 });
    const faults = [];
    await everyScreen(page, async (where) => {
      const fault = await page.evaluate(sideways);
      if (fault) faults.push(`${where} : ${fault}`);
    });
    assert.deepEqual(faults, []);
  } finally {
    await server.stop();
  }
});

test('with the text at 200 %, no screen of either role loses text or scrolls sideways', async () => {
  const server = await startServer();
  try {
    const page = await openPage(browser, server.url);
    page.on('dialog', (d) => d.accept());
    // Text alone twice as large, as a browser's text size setting does: every size in
    // rem or em follows the root's.
    await page.evaluate(() => document.documentElement.style.setProperty('font-size', '34px', 'important'));
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector('h1')).fontSize), '54.4px');
    const faults = [];
    await everyScreen(page, async (where) => {
      const wide = await page.evaluate(sideways);
      if (wide) faults.push(`${where} : ${wide}`);
      for (const lost of await page.evaluate(textLost)) faults.push(`${where} : ${lost}`);
    });
    assert.deepEqual(faults, []);
  } finally {
    await server.stop();
  }
});

test('less motion asked: no smooth scrolling from the style sheet or the page', async () => {
  // The page's own scroll (a form chosen in the forms library brings its panel into
  // view) is smooth unless the person asked for less motion.
  for (const { motion, smooth } of [{ motion: 'no-preference', smooth: true }, { motion: 'reduce', smooth: false }]) {
    const server = await startServer();
    try {
      const page = await openPage(browser, server.url);
      page.on('dialog', (d) => d.accept());
      await page.emulateMedia({ reducedMotion: motion });
      await page.evaluate(() => {
        window.__scrolls = [];
        const keep = (name, original) => function (options) {
          window.__scrolls.push({ name, behavior: (options && options.behavior) || getComputedStyle(document.documentElement).scrollBehavior });
          return original.apply(this, arguments);
        };
        Element.prototype.scrollIntoView = keep('scrollIntoView', Element.prototype.scrollIntoView);
        window.scrollTo = keep('scrollTo', window.scrollTo);
        window.scrollBy = keep('scrollBy', window.scrollBy);
      });
      await page.getByRole('button', { name: /^Pro/ }).click();
      await settle(page);
      await splashGone(page);
      await go(page, 'certificate');
      const styles = await page.evaluate(() => [document.documentElement, document.body, document.querySelector('main')]
        .map((el) => getComputedStyle(el).scrollBehavior));
      if (!smooth) assert.deepEqual(styles, ['auto', 'auto', 'auto'], 'computed scroll-behavior');
      const card = page.locator('.form-card').filter({ has: page.getByRole('heading', { name: 'Certificat médical MDPH' }) });
      await card.getByRole('button', { name: 'Préparer avec Ombrivel' }).click();
      await settle(page);
      const scrolls = await page.evaluate(() => window.__scrolls);
      assert.ok(scrolls.length > 0, `${motion}: the chosen form is brought into view`);
      assert.equal(scrolls.some((s) => s.behavior === 'smooth'), smooth, `${motion}: ${JSON.stringify(scrolls)}`);
    } finally {
      await server.stop();
    }
  }
});
