/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
// The information panel of the Modern viewer (Data/Modern/info.js) on a page of its own: PhotoSwipe
// over a hand-made list of pictures in the form the gallery's list takes, each with the
// information PictureInfoJson gives. Checks what a visitor sees and hears: the panel shown and
// hidden by its button and the "i" key, each field only where the photo has it, texts as text,
// nothing of a position, the page's language, and axe-core with the panel open.
//
// Environment (set by CTest, see CMakeLists.txt beside this file):
//   PICTALON_PROGRAM_DIR  the build's program folder (data folders copied in)
//   BROWSER_TEST_DIR      folder holding node_modules
//   CHROMIUM              the browser (default /usr/bin/chromium)
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { pathToFileURL } from "node:url";
import { env, launchChromium, openPage, requirePackage } from "./support.mjs";

const data = path.join(env("PICTALON_PROGRAM_DIR"), "Data");

// The pictures: the first with all of it, hostile texts included, and a position a careless list
// might carry; the second with only its camera; the third with nothing.
const list = [
  {
    src: "a.jpg", w: 640, h: 480, page: 1, caption: "Evening", download: "a.jpg", anchor: "p1",
    info: {
      description: "Evening </script><b>bold</b> & \"more\"",
      taken: "2024-05-11 14:30",
      camera: "Canon EOS R6",
      lens: "RF24-105mm F4 L IS USM",
      exposure: "1/250 s · f/2.8 · ISO 200 · 35 mm",
      position: "48.858370, 2.294481",
      GPSLatitude: "48.858370",
    },
  },
  { src: "a.jpg", w: 640, h: 480, page: 1, caption: "", download: "a.jpg", anchor: "p2", info: { camera: "Pixel 7" } },
  { src: "a.jpg", w: 640, h: 480, page: 2, caption: "", download: "a.jpg", anchor: "p3", info: {} },
];

function testPage(lang) {
  return `<!DOCTYPE html>
<html lang="${lang}"><head><meta charset="utf-8"><title>Information panel</title>
<link rel="stylesheet" href="photoswipe.css"><link rel="stylesheet" href="modern.css">
<script src="photoswipe-lightbox.umd.min.js"></script><script src="photoswipe.umd.min.js"></script>
<script src="info.js"></script></head>
<body><main><h1>Information panel</h1><button id="open" type="button">Open</button></main>
<script>
  var list = ${JSON.stringify(list).replace(/</g, "\\u003c")};
  var lightbox = new PhotoSwipeLightbox({
    dataSource: list.map(function (p) { return { src: p.src, width: p.w, height: p.h }; }),
    pswpModule: PhotoSwipe,
    loop: false,
    showHideAnimationType: "none"
  });
  lightbox.on("afterInit", function () { lightbox.pswp.element.setAttribute("aria-label", "Picture viewer"); });
  PictalonInfo.register(lightbox, function (index) { return list[index].info; });
  lightbox.init();
  document.getElementById("open").addEventListener("click", function () { lightbox.loadAndOpen(0); });
</script></body></html>
`;
}

let workDir;
let browser;
const errors = [];

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), "pictalon-info-"));
  for (const file of ["PhotoSwipe/photoswipe.css", "PhotoSwipe/photoswipe-lightbox.umd.min.js",
                      "PhotoSwipe/photoswipe.umd.min.js", "Modern/info.js", "Modern/modern.css"])
    fs.copyFileSync(path.join(data, file), path.join(workDir, path.basename(file)));
  const sample = fs.readdirSync(path.join(data, "Samples")).find((n) => /\.jpe?g$/i.test(n));
  fs.copyFileSync(path.join(data, "Samples", sample), path.join(workDir, "a.jpg"));
  for (const lang of ["en", "de-DE"]) fs.writeFileSync(path.join(workDir, `${lang}.html`), testPage(lang));
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// The test page in the language given, the viewer open on the first picture.
async function openViewer(lang) {
  const url = pathToFileURL(path.join(workDir, `${lang}.html`)).href;
  const page = await openPage(browser, url, { viewport: { width: 1000, height: 760 }, errors, label: lang });
  await page.click("#open");
  await page.locator(".pswp--open .pswp__button--md-info-button").waitFor();
  return page;
}

// What the panel shows, as a visitor and a screen reader meet it.
const seen = (page) =>
  page.evaluate(() => {
    const button = document.querySelector(".pswp__button--md-info-button");
    const panel = document.querySelector(".md-info");
    const shown = (element) => !!element && !element.hidden && getComputedStyle(element).display !== "none";
    return {
      button: { shown: shown(button), tag: button.tagName, label: button.getAttribute("aria-label"),
                expanded: button.getAttribute("aria-expanded"), controls: button.getAttribute("aria-controls") },
      panel: { shown: shown(panel), id: panel.id, label: panel.getAttribute("aria-label"), role: panel.getAttribute("role"),
               elements: [...panel.querySelectorAll("*")].map((e) => e.tagName.toLowerCase()),
               text: panel.textContent },
      terms: [...panel.querySelectorAll("dt")].map((e) => e.textContent),
      values: [...panel.querySelectorAll("dd")].map((e) => e.textContent),
      time: panel.querySelector("time")?.getAttribute("datetime") ?? null,
    };
  });

describe("the viewer's information panel", () => {
  test("the i key and the button show and hide it; each field only where the photo has it", async () => {
    const page = await openViewer("en");
    let s = await seen(page);
    assert.deepEqual(s.button, { shown: true, tag: "BUTTON", label: "Information", expanded: "false", controls: s.panel.id });
    assert.equal(s.panel.shown, false, "closed at first");

    await page.keyboard.press("i");
    s = await seen(page);
    assert.equal(s.panel.shown, true);
    assert.equal(s.button.expanded, "true");
    assert.deepEqual(s.panel, { ...s.panel, label: "Information", role: "region" });
    assert.deepEqual(s.terms, ["Description", "Taken", "Camera", "Lens", "Exposure"]);
    assert.deepEqual(s.values, [list[0].info.description, "2024-05-11 14:30", "Canon EOS R6", "RF24-105mm F4 L IS USM",
                                "1/250 s · f/2.8 · ISO 200 · 35 mm"]);
    assert.equal(s.time, "2024-05-11T14:30");
    assert.deepEqual([...new Set(s.panel.elements)].sort(), ["dd", "dl", "dt", "time"], "markup in a text stays text");
    assert.doesNotMatch(s.panel.text, /48\.85|2\.29|position|GPS/i, "never a position");

    // The next picture has only its camera; the one after has nothing: no button, no panel.
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.querySelectorAll(".md-info dt").length === 1);
    s = await seen(page);
    assert.deepEqual([s.terms, s.values, s.panel.shown], [["Camera"], ["Pixel 7"], true]);
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(() => document.querySelector(".md-info").hidden);
    s = await seen(page);
    assert.deepEqual([s.button.shown, s.panel.shown, s.terms], [false, false, []]);
    await page.keyboard.press("ArrowLeft");
    await page.waitForFunction(() => !document.querySelector(".md-info").hidden);

    // The keyboard reaches the button; Enter on it closes the panel, and opens it again.
    let reached = false;
    for (let i = 0; i < 20 && !reached; ++i) {
      await page.keyboard.press("Tab");
      reached = await page.evaluate(() => document.activeElement?.classList.contains("pswp__button--md-info-button"));
    }
    assert.ok(reached, "Tab reaches the information button");
    await page.keyboard.press("Enter");
    s = await seen(page);
    assert.deepEqual([s.panel.shown, s.button.expanded], [false, "false"]);
    await page.keyboard.press("Enter");
    assert.equal((await seen(page)).panel.shown, true);

    // Escape closes the panel first, then the viewer.
    await page.keyboard.press("Escape");
    s = await seen(page);
    assert.deepEqual([s.panel.shown, s.button.expanded], [false, "false"]);
    await page.keyboard.press("Escape");
    await page.locator(".pswp").waitFor({ state: "detached" });
    await page.context().close();
  });

  test("in a German gallery it speaks German", async () => {
    const page = await openViewer("de-DE");
    await page.keyboard.press("i");
    const s = await seen(page);
    assert.equal(s.button.label, "Informationen");
    assert.equal(s.panel.label, "Informationen");
    assert.deepEqual(s.terms, ["Beschreibung", "Aufgenommen", "Kamera", "Objektiv", "Belichtung"]);
    await page.context().close();
  });

  test("axe-core finds no violation with the panel open", async () => {
    const page = await openViewer("en");
    await page.keyboard.press("i");
    assert.equal((await seen(page)).panel.shown, true);
    await page.addScriptTag({ content: requirePackage("axe-core").source });
    const violations = await page.evaluate(async () =>
      (await window.axe.run(document, { preload: false })).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    assert.deepEqual(violations, []);
    await page.context().close();
  });

  test("the console shows no errors", () => {
    assert.deepEqual(errors, []);
  });
});
