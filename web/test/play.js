// The browser build played as a phone would: headless Chromium (Debian's) with touch at 390x844 and a device
// pixel ratio of 3. It loads the page, waits for the first frame, taps play, drags, and reads the game back
// through the page's test hook (window.quillane: the scenario runner's dump); it looks at screenshots, reloads
// and finds what the game stored; a seeded link lays the same track twice.
//
//   node web/test/play.js SITE_DIR [SHOTS_DIR]
"use strict";
const assert = require("assert/strict");
const fs = require("fs");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");

const site = process.argv[2] || "build/web/site";
const shots = process.argv[3] || path.join(path.dirname(site), "test-shots");
const kBrowser = process.env.CHROMIUM || "/usr/bin/chromium";
const kPhone = { width: 390, height: 844 };
const kRatio = 3;
// Software WebGL in headless Chromium is slow: generous waits, never timings asserted.
const kLoadWait = 120000;

const results = [];
let page, browser, server, origin;

async function check(name, fn) {
  const t0 = Date.now();
  try {
    await fn();
    results.push({ name, ok: true });
    console.log(`ok   ${name} (${((Date.now() - t0) / 1000).toFixed(1)} s)`);
  } catch (e) {
    results.push({ name, ok: false });
    console.log(`FAIL ${name}: ${e.message}`);
  }
}

const dump = (label) => page.evaluate((l) => window.quillane.dump(l), label || "");

async function until(what, fn, ms = 30000) {
  const end = Date.now() + ms;
  for (;;) {
    const v = await fn();
    if (v) return v;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await page.waitForTimeout(100);
  }
}

// The page says when it shows its first frame. Waiting on that, not by calling into the page, matters: the
// tool's calls into a page count as the player's gestures, and would let the sound out early.
async function open(query = "", how = () => page.goto(`${origin}/${query}`)) {
  const first = page.waitForEvent("console", { predicate: (m) => m.text() === "quillane: first frame", timeout: kLoadWait });
  await how();
  await first;
}

// A value of the page read with no gesture.
async function quietly(expression) {
  const cdp = await page.context().newCDPSession(page);
  const r = await cdp.send("Runtime.evaluate", { expression: `JSON.stringify(${expression})`, userGesture: false, returnByValue: true });
  await cdp.detach();
  return JSON.parse(r.result.value);
}

// Where a button of the game is on the page, in CSS pixels, from its rect in the dump (canvas pixels from
// the bottom left).
async function buttonPoint(d, buttonPath) {
  const b = d.ui.buttons.find((x) => x.path === buttonPath);
  assert.ok(b, `no button ${buttonPath} on the screen`);
  return page.evaluate(([r]) => {
    const c = document.getElementById("canvas"), box = c.getBoundingClientRect();
    const sx = box.width / c.width, sy = box.height / c.height;
    return { x: box.left + (r[0] + r[2] / 2) * sx, y: box.top + (c.height - (r[1] + r[3] / 2)) * sy };
  }, [b.rect]);
}

const ball = (d) => d.objects.find((o) => o.path === "Ball");

// The house network may put a full-screen ad up: closed as a player would, once its close button shows.
async function closeAnyAd() {
  for (let i = 0; i < 3; ++i) {
    const d = await dump("ad?");
    if (!d.ads || !d.ads.showing) return;
    await until("the ad's close button", async () => (await dump("ad")).ui.buttons.some((b) => /\/Close$/.test(b.path) && b.interactable), 20000);
    const close = (await dump("ad")).ui.buttons.find((b) => /\/Close$/.test(b.path) && b.interactable);
    const p = await buttonPoint(await dump("ad"), close.path);
    await page.touchscreen.tap(p.x, p.y);
    await until("the ad to go", async () => !(await dump("ad gone")).ads.showing, 10000);
  }
}

// A finger drag over a few animation frames, through the DevTools touch events.
async function drag(from, dx, dy, steps = 12) {
  const cdp = await page.context().newCDPSession(page);
  const at = (i) => [{ x: from.x + (dx * i) / steps, y: from.y + (dy * i) / steps }];
  await cdp.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: at(0) });
  for (let i = 1; i <= steps; ++i) {
    await page.waitForTimeout(40);
    await cdp.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at(i) });
  }
  await cdp.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  await cdp.detach();
}

// A screenshot of the page, saved for a person to look at, and how much it varies: a blank or one-colour
// frame has (almost) no spread.
async function shot(name) {
  fs.mkdirSync(shots, { recursive: true });
  const file = path.join(shots, `${name}.png`);
  const png = await page.screenshot({ path: file });
  const stats = await page.evaluate(async (b64) => {
    const img = new Image();
    img.src = "data:image/png;base64," + b64;
    await img.decode();
    const c = document.createElement("canvas");
    c.width = img.width; c.height = img.height;
    const g = c.getContext("2d");
    g.drawImage(img, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const colours = new Set();
    let sum = 0, sq = 0, n = 0;
    for (let i = 0; i < px.length; i += 4 * 7) {
      const v = 0.299 * px[i] + 0.587 * px[i + 1] + 0.114 * px[i + 2];
      sum += v; sq += v * v; ++n;
      colours.add((px[i] >> 4) << 8 | (px[i + 1] >> 4) << 4 | px[i + 2] >> 4);
    }
    const mean = sum / n;
    return { width: img.width, height: img.height, spread: Math.sqrt(Math.max(0, sq / n - mean * mean)), colours: colours.size };
  }, png.toString("base64"));
  return { file, ...stats };
}

// The track laid at the start of a visit: every copied template by where it lies along the road, and across
// it to within half a unit (two dumps never come at quite the same moment of the page); the small cubes
// slide sideways from their first frame on, so they count by where they lie along the road only.
function layout(d) {
  return d.objects
    .filter((o) => o.template && !o.path.startsWith("Ball"))
    .map((o) => ({ key: `${o.template} z ${o.position[2].toFixed(1)}`, x: /SmallCube/.test(o.template) ? 0 : o.position[0] }))
    .sort((a, b) => (a.key < b.key ? -1 : a.key > b.key ? 1 : a.x - b.x));
}
function sameTrack(a, b, why) {
  const at = a.findIndex((p, i) => !b[i] || p.key !== b[i].key || Math.abs(p.x - b[i].x) >= 0.5);
  if (at < 0 && a.length === b.length) return true;
  if (why) why.push(at < 0 ? `${b.length - a.length} more` : `${JSON.stringify(a[at])} against ${JSON.stringify(b[at])}`);
  return false;
}

async function main() {
  server = await serve(site, 0);
  origin = `http://127.0.0.1:${server.address().port}`;
  browser = await chromium.launch({
    executablePath: kBrowser,
    ignoreDefaultArgs: ["--autoplay-policy=no-user-gesture-required"],  // a phone holds sound until a touch
    args: ["--no-sandbox", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
  });
  const context = await browser.newContext({ viewport: kPhone, deviceScaleFactor: kRatio, isMobile: true, hasTouch: true });
  page = await context.newPage();
  const problems = [];
  page.on("pageerror", (e) => problems.push(String(e)));
  page.on("response", (r) => { if (r.status() >= 400) problems.push(`${r.status()} for ${r.url()}`); });
  page.on("console", (m) => { if (process.env.VERBOSE) console.log(`page: ${m.text()}`); });

  let firstFrameMs = 0, played = null, soundBeforeTouch = [], runFrameMs = 0;

  await check("the page loads and shows its first frame, the canvas at the phone's pixels", async () => {
    await open();
    // Read before anything calls into the game: the tool's calls into the page count as gestures.
    soundBeforeTouch = await quietly("window.quillane.audioStates()");
    firstFrameMs = await page.evaluate(() => window.quillane.firstFrameMs);
    const size = await page.evaluate(() => [canvas.width, canvas.height]);
    assert.deepEqual(size, [kPhone.width * kRatio, kPhone.height * kRatio]);
    const d = await dump("home");
    assert.equal(d.scene, 0);
    assert.equal(await page.evaluate(() => document.getElementById("loading").hidden), true, "the loading bar is gone");
  });

  await check("sound waits for the first touch", async () => {
    assert.ok(soundBeforeTouch.length > 0, "the game made no audio context");
    assert.ok(soundBeforeTouch.every((s) => s !== "running"), `audio ran before any touch: ${soundBeforeTouch}`);
  });

  await check("the home screen is drawn at the phone's full resolution", async () => {
    await until("the start panel", async () => {
      const d = await dump("home");
      return d.ui.buttons.some((b) => b.path === "Canvas/StartPanal/Play") && !d.ui.texts.some((t) => t.path.startsWith("Canvas/Loading/"));
    });
    const s = await shot("home");
    assert.deepEqual([s.width, s.height], [kPhone.width * kRatio, kPhone.height * kRatio]);
    assert.ok(s.spread > 12 && s.colours > 40, `the home screen looks blank (${JSON.stringify(s)})`);
  });

  await check("a tap on play starts the run and lets the sound out", async () => {
    await closeAnyAd();
    const d = await dump("before play");
    const p = await buttonPoint(d, "Canvas/StartPanal/Play");
    await page.touchscreen.tap(p.x, p.y);
    await until("the run to start", async () => (await dump("starting")).statics.UI_Manager.GameStarting);
    await until("the sound to run", async () => (await page.evaluate(() => window.quillane.audioStates())).includes("running"), 5000);
  });

  await check("a drag to the right steers the ball to the right; the page stays put", async () => {
    const x0 = ball(await dump("before drag")).position[0];
    await drag({ x: kPhone.width * 0.3, y: kPhone.height * 0.7 }, kPhone.width * 0.4, 0);
    const x1 = ball(await dump("after drag")).position[0];
    assert.ok(x1 > x0 + 0.5, `the ball went from x ${x0} to ${x1}`);
    const still = await page.evaluate(() => [window.scrollX, window.scrollY, window.visualViewport ? window.visualViewport.scale : 1]);
    assert.deepEqual(still, [0, 0, 1]);
  });

  // A run under way, as the checks below need one: a run the ball has already lost (the drag above may have
  // steered it into a wall, and a slow machine gives it fewer frames to dodge) is played again from the
  // game-over card, as a player would.
  const running = (d) => { const b = ball(d); return d.statics.UI_Manager.GameStarting && b && b.active; };
  async function runUnderWay() {
    for (let i = 0; i < 3; ++i) {
      await closeAnyAd();
      const d = await dump("run?");
      if (running(d)) return;
      // The card slides in: its button is tapped where it has come to rest.
      const restart = async (label) => (await dump(label)).ui.buttons.find((b) => b.path === "Canvas/GameOver/Card/Restart" && b.interactable);
      let at = null;
      await until("the game-over card to come to rest", async () => {
        const a = await restart("card"), b = (await page.waitForTimeout(300), await restart("card again"));
        return a && b && JSON.stringify(a.rect) === JSON.stringify(b.rect) && (at = b);
      }, 20000);
      const p = await buttonPoint({ ui: { buttons: [at] } }, at.path);
      await page.touchscreen.tap(p.x, p.y);
      try {
        await until("a run under way", async () => running(await dump("restarting")), 10000);
        // A run asks for its video as it starts, and the video shows itself once it has loaded: waited for
        // and closed (above, the next time round) before the run is handed on.
        await until("the run's video", async () => (await dump("video?")).ads.showing, 6000);
      } catch (e) { /* the tap went unseen, or no video came: looked at again */ }
    }
    await closeAnyAd();
    assert.ok(running(await dump("run")), "no run under way");
  }

  const hide = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, "hidden", { configurable: true, get: () => h });
    Object.defineProperty(document, "visibilityState", { configurable: true, get: () => (h ? "hidden" : "visible") });
    document.dispatchEvent(new Event("visibilitychange"));
  }, hidden);

  await check("a hidden tab holds the sound, and the run is paused when it shows again", async () => {
    // The run can still be lost in the moments the tab is away: then it is played again and the tab hidden again.
    let paused = null;
    for (let tries = 0; !paused && tries < 3; ++tries) {
      await runUnderWay();
      await hide(true);
      await until("the sound to stop", async () => !(await quietly("window.quillane.audioStates()")).includes("running"), 5000);
      await hide(false);
      const d = await until("the pause for the lost focus", async () => {
        const now = await dump("shown");
        return now.holds.includes("pause") || !running(now) ? now : null;
      }, 5000);
      if (d.holds.includes("pause")) paused = d;
    }
    assert.ok(paused, "every run was lost before its tab was hidden");
    const resume = paused.ui.buttons.find((b) => b.path.startsWith("Canvas/PausePanel/") && /Resume$/.test(b.path));
    assert.ok(resume, `no resume button: ${paused.ui.buttons.map((b) => b.path)}`);
    const p = await buttonPoint(paused, resume.path);
    await page.touchscreen.tap(p.x, p.y);
    await until("the run to go on", async () => (await dump("resumed")).holds.length === 0, 10000);
  });

  await check("the run plays on and looks like a game", async () => {
    await page.evaluate(() => window.quillane.frameMs());  // the mean from here on
    played = await until("a stored score", async () => {
      const d = await dump("running");
      if (d.prefs.score >= 2) return d;
      if (d.ads.showing) await closeAnyAd();
      else if (!running(d)) await runUnderWay();  // lost before it scored: played again
      return null;
    }, 90000);
    runFrameMs = await page.evaluate(() => window.quillane.frameMs());
    const s = await shot("run");
    assert.ok(s.spread > 12 && s.colours > 40, `the run looks blank (${JSON.stringify(s)})`);
  });

  await check("what the game stored is there after a reload", async () => {
    // A running game stores its score as it climbs: pause it (the tab hidden and shown again; the run may be over
    // already) so that what was stored before the reload is what the page holds when it unloads.
    await hide(true);
    await hide(false);
    await until("the run to stand still", async () => {
      const d = await dump("shown");
      const b = ball(d);
      return d.holds.includes("pause") || !b || !b.active;
    }, 10000);
    await page.evaluate(() => window.quillane.storageIdle());
    const stored = (await dump("before reload")).prefs;
    await open("", () => page.reload());
    const again = (await dump("after reload")).prefs;
    assert.ok(stored.score >= 2);
    for (const key of Object.keys(stored)) assert.deepEqual(again[key], stored[key], `"${key}" after the reload`);
  });

  let seeded = null;
  await check("?seed=N lays that seed's track, the same one on every visit", async () => {
    await open("?seed=424242");
    const a = await dump("seeded");
    assert.equal(a.track_seed, 424242);
    await open("?seed=424242");
    const b = await dump("seeded again");
    assert.equal(b.track_seed, 424242);
    assert.ok(layout(a).length > 10, "no track was laid");
    const why = [];
    assert.ok(sameTrack(layout(a), layout(b), why), `one seed laid two tracks: ${why}`);
    await open("?seed=99");
    assert.ok(!sameTrack(layout(await dump("another seed")), layout(a)), "two seeds laid one track");
    seeded = a;
  });

  await check("the page raised no script errors", async () => {
    assert.deepEqual(problems, []);
  });

  await browser.close();
  server.close();
  const passed = results.filter((r) => r.ok).length, failed = results.length - passed;
  console.log(`web-test: first frame ${(firstFrameMs / 1000).toFixed(2)} s after the page load; ` +
              `the game's work ${runFrameMs.toFixed(2)} ms a frame during a run; screenshots in ${shots}`);
  console.log(`${passed} passed, ${failed} failed`);
  process.exit(failed ? 1 : 0);
}

main().catch(async (e) => {
  console.error(`web-test: ${e.stack || e}`);
  if (browser) await browser.close().catch(() => {});
  if (server) server.close();
  process.exit(1);
});
