// What the web suite's cases share (suite.mjs and page_cases.mjs): waiting, and reading the page.
import * as picture from './picture.mjs';

export const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The condition's first true value, looked at every 50 ms; an error naming `what` after `timeout` ms.
export async function waitFor(condition, what, timeout = 20000) {
  const end = Date.now() + timeout;
  for (;;) {
    const value = await condition();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await sleep(50);
  }
}

// Until the program has presented `count` more frames than now.
export async function waitForFrames(page, count = 10) {
  const frames = () => page.evaluate(() => window.lumavethPage.frames);
  const start = await frames();
  await waitFor(async () => (await frames()) >= start + count, `${count} frames`);
}

// The program's canvas as the page shows it, decoded.
export async function canvasPicture(page) {
  const canvas = await page.$('canvas.lumaveth-window');
  return picture.decodePng(await canvas.screenshot());
}
