/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
// Generates the sample gallery with pictgen in a copy of the program folder, opens every page in
// headless Chromium and checks what a visitor sees: pictures that load at the size the settings
// ask for, the cell style applied, page links that lead somewhere, pictures kept from the context
// menu, and a console without errors.
//
// Environment (set by CTest, see CMakeLists.txt beside this file):
//   PICTALON_PROGRAM_DIR  the build's program folder (data folders copied in)
//   PICTGEN, PICTGEN_ENGINE, MAKE_SAMPLE_GALLERY  the built pictgen, libPictgen.so and gallery tool
//   BROWSER_TEST_DIR      folder holding node_modules; the screenshots are written here
//   CHROMIUM              the browser (default /usr/bin/chromium)
//   PICTALON_GUIDE_SCREENSHOT  when set, page 1's screenshot is also written to this path
//   PICTALON_GUIDE_MODERN_SCREENSHOT, PICTALON_GUIDE_VIEWER_SCREENSHOT  when set, the Modern
//                         gallery on a phone and its viewer open with the information panel
//                         are written to these paths
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import {
  generateGallery, launchChromium, makeProgramFolder, openPage, requirePackage, setSlot, testDir,
} from "./support.mjs";

// Settings of a gallery file that decide what the pages look like (offsets of the record).
function readGallerySettings(file) {
  const bytes = fs.readFileSync(file);
  assert.equal(bytes.length, 4384, "a gallery file is one settings record");
  const slot = (offset) => bytes.toString("utf8", offset + 1, offset + 1 + bytes[offset]);
  return {
    cellStyleSheet: slot(2816),
    outputFolder: slot(3840),
    backLinkURL: slot(4096),
    columns: bytes.readInt32LE(4352),
    rows: bytes.readInt32LE(4356),
    thumbSize: bytes.readInt32LE(4360),
    scalingMode: bytes[4376],
    disableRightClick: bytes[4381] !== 0,
  };
}

// The declarations of the first rule of a style sheet with exactly this selector.
function ruleDeclarations(cssText, selector) {
  const text = cssText.replace(/\/\*[\s\S]*?\*\//g, "");
  const escaped = selector.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
  const match = new RegExp(`(?:^|})\\s*${escaped}\\s*{([^}]*)}`).exec(text);
  assert.ok(match, `the style sheet has a rule for ${selector}`);
  return match[1].trim();
}

const pathOfUrl = (url) => fileURLToPath(url.split("#")[0]);

let workDir;
let program;
let settings;
let samples;
let browser;
const pages = new Map(); // gallery page URL -> what was seen there

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), "pictalon-browser-"));
  program = makeProgramFolder(workDir, ["Data", "Templates", "Guide"]);
  const galleryFile = path.join(program, "Data", "User", "Sample.pgs");
  settings = readGallerySettings(galleryFile);
  samples = fs.readdirSync(path.join(program, "Data", "Samples")).filter((n) => /\.jpe?g$/i.test(n));

  const printed = execFileSync(path.join(program, "pictgen"), [galleryFile], { encoding: "utf8" });
  assert.equal(printed.trim(), path.join(program, "Output", "gallery1.html"), "pictgen prints the first page");

  browser = await launchChromium();
  const context = await browser.newContext({ viewport: { width: 1100, height: 800 } });
  const page = await context.newPage();

  // Every page reachable from the first through the page navigation, each visited once.
  const queue = [pathToFileURL(printed.trim()).href];
  while (queue.length > 0) {
    const url = queue.shift();
    if (pages.has(url)) continue;
    const seen = { errors: [], failedRequests: [] };
    pages.set(url, seen);
    const onConsole = (message) => {
      if (message.type() === "error") seen.errors.push(message.text());
    };
    const onPageError = (error) => seen.errors.push(String(error));
    const onFailed = (request) => seen.failedRequests.push(`${request.url()} ${request.failure()?.errorText}`);
    page.on("console", onConsole);
    page.on("pageerror", onPageError);
    page.on("requestfailed", onFailed);
    try {
      await page.goto(url, { waitUntil: "load" });
      seen.visit = await inspectPage(page, settings);
      if (url.endsWith("/gallery1.html")) seen.screenshot = await page.screenshot({ fullPage: true });
    } catch (error) {
      seen.loadError = error.message.split("\n")[0];
    } finally {
      page.off("console", onConsole);
      page.off("pageerror", onPageError);
      page.off("requestfailed", onFailed);
    }
    for (const href of seen.visit?.links ?? [])
      if (/\/gallery\d+\.html$/.test(href)) queue.push(href);
  }
});

// The pages that opened, in page number order.
const visited = () =>
  [...pages.entries()]
    .filter(([, seen]) => seen.visit)
    .sort(([a], [b]) => a.localeCompare(b, "en", { numeric: true }));
const firstPage = () => pages.get([...pages.keys()][0]);

after(async () => {
  await browser?.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

// Everything the checks need from one page, gathered in the page itself.
async function inspectPage(page, gallerySettings) {
  const cellRule = ruleDeclarations(fs.readFileSync(gallerySettings.cellStyleSheet, "utf8"), ".gallerycell");
  return page.evaluate(({ cellRule }) => {
    const images = [...document.images].map((img) => {
      const style = getComputedStyle(img);
      return {
        src: img.src,
        complete: img.complete,
        naturalWidth: img.naturalWidth,
        naturalHeight: img.naturalHeight,
        widthAttribute: img.getAttribute("width"),
        heightAttribute: img.getAttribute("height"),
        renderedWidth: parseFloat(style.width),
        renderedHeight: parseFloat(style.height),
        inCell: img.closest("td.gallerycell") !== null,
      };
    });

    // The declarations of the cell rule, applied to a bare cell, must compute to exactly what the
    // gallery's cells show: proof that the output style sheet reached the page with the cell style.
    const cell = document.querySelector("td.gallerycell");
    const probeTable = document.createElement("table");
    const probe = probeTable.insertRow().insertCell();
    probe.style.cssText = cellRule;
    cell.closest("tr").parentElement.append(probeTable.rows[0]);
    const properties = [...probe.style].filter((p) => !p.startsWith("--"));
    const cellStyle = getComputedStyle(cell);
    const probeStyle = getComputedStyle(probe);
    const style = properties.map((p) => ({
      property: p,
      cell: cellStyle.getPropertyValue(p),
      declared: probeStyle.getPropertyValue(p),
    }));
    probe.parentElement.remove();

    // The right-click script: a context menu on a picture is cancelled, elsewhere it is not.
    const contextMenu = (target) => {
      const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 });
      target.dispatchEvent(event);
      return event.defaultPrevented;
    };
    const textTarget = document.querySelector("h1") || document.body;

    return {
      title: document.title,
      images,
      cells: document.querySelectorAll("td.gallerycell").length,
      style,
      cellPaddingTop: cellStyle.paddingTop,
      // Rules of file: style sheets cannot be read from the page; the body background rule that
      // only the output style sheet holds shows it applied.
      styleSheets: [...document.styleSheets].map((s) => s.href),
      bodyBackground: getComputedStyle(document.body).backgroundColor,
      pictureMenuPrevented: contextMenu(document.querySelector("td.gallerycell img")),
      textMenuPrevented: contextMenu(textTarget),
      links: [...document.querySelectorAll("a[href]")]
        .map((a) => a.href)
        .filter((href) => href.startsWith("file:")),
    };
  }, { cellRule });
}

describe("sample gallery in the browser", () => {
  test("every page of the gallery is reached through the page navigation", () => {
    const perPage = settings.columns * settings.rows;
    const expected = Math.ceil(samples.length / perPage);
    assert.ok(expected >= 2, "the sample gallery spreads over more than one page");
    for (const [url, seen] of pages) assert.equal(seen.loadError, undefined, `${url} opens`);
    const names = [...pages.keys()].map((url) => path.basename(url));
    assert.deepEqual(names.sort(), Array.from({ length: expected }, (_, i) => `gallery${i + 1}.html`).sort());
  });

  test("every picture is shown once, in cells filled page by page", () => {
    const perPage = settings.columns * settings.rows;
    const shown = [];
    visited().forEach(([url, { visit }], index) => {
      const left = samples.length - index * perPage;
      assert.equal(visit.cells, Math.min(perPage, left), `${url}: cells on the page`);
      shown.push(...visit.images.filter((img) => img.inCell).map((img) => path.basename(img.src)));
    });
    assert.deepEqual(shown.sort(), [...samples].sort());
  });

  test("every picture loads and no request fails", () => {
    for (const [url, { visit, failedRequests }] of visited()) {
      assert.deepEqual(failedRequests, [], `${url}: failed requests`);
      for (const img of visit.images) {
        assert.ok(img.complete && img.naturalWidth > 0, `${url}: ${img.src} did not load`);
      }
    }
  });

  test("pictures are drawn at the scaled size of the settings", () => {
    assert.equal(settings.scalingMode, 0, "the sample gallery scales proportionally");
    assert.ok(settings.thumbSize < 100);
    for (const [url, { visit }] of visited()) {
      for (const img of visit.images.filter((i) => i.inCell)) {
        const where = `${url}: ${path.basename(img.src)}`;
        const scaled = Math.trunc((img.naturalWidth * settings.thumbSize) / 100);
        assert.equal(img.widthAttribute, String(scaled), `${where}: width attribute`);
        assert.equal(img.heightAttribute, null, `${where}: no height attribute below 100 %`);
        assert.equal(img.renderedWidth, scaled, `${where}: rendered width`);
        const keptRatio = (img.naturalHeight * scaled) / img.naturalWidth;
        assert.ok(Math.abs(img.renderedHeight - keptRatio) < 1, `${where}: height ${img.renderedHeight} keeps the ratio`);
      }
    }
  });

  test("the pages use the output style sheet with the gallery's cell style", () => {
    for (const [url, { visit }] of visited()) {
      assert.ok(visit.styleSheets.some((href) => href?.endsWith("/pictalon.css")), `${url}: pictalon.css is linked`);
      assert.equal(visit.bodyBackground, "rgb(255, 255, 255)", `${url}: the body background rule applies`);
      assert.ok(visit.style.length > 3, `${url}: the cell rule has declarations`);
      for (const { property, cell, declared } of visit.style)
        assert.equal(cell, declared, `${url}: .gallerycell ${property}`);
      assert.notEqual(visit.cellPaddingTop, "1px", `${url}: cells are not in the browser's own padding`);
    }
  });

  test("links lead to existing files", () => {
    for (const [url, { visit }] of visited()) {
      for (const href of visit.links) assert.ok(fs.existsSync(pathOfUrl(href)), `${url}: link ${href}`);
    }
    const first = firstPage();
    assert.ok(first.visit, "page 1 opens");
    const back = new URL(settings.backLinkURL, pathToFileURL(path.join(program, "Output", "gallery1.html"))).href;
    assert.ok(first.visit.links.includes(back), "page 1 links back to the guide");
  });

  test("the right-click script keeps the context menu off pictures only", () => {
    assert.ok(settings.disableRightClick);
    for (const [url, { visit }] of visited()) {
      assert.equal(visit.pictureMenuPrevented, true, `${url}: context menu on a picture`);
      assert.equal(visit.textMenuPrevented, false, `${url}: context menu on text`);
    }
  });

  test("the console shows no errors", () => {
    for (const [url, { errors }] of pages) assert.deepEqual(errors, [], `${url}: console errors`);
  });

  test("a screenshot of page 1 is kept", () => {
    const shot = firstPage().screenshot;
    assert.ok(shot && shot.length > 0);
    fs.writeFileSync(path.join(testDir, "gallery-page.png"), shot);
    const guideShot = process.env.PICTALON_GUIDE_SCREENSHOT;
    if (guideShot) fs.writeFileSync(guideShot, shot);
  });
});

// An Exif APP1 segment whose first directory holds only the Orientation tag: a camera's way of
// storing a portrait photo lying on its side.
function exifOrientationSegment(orientation) {
  const payload = Buffer.alloc(6 + 8 + 2 + 12 + 4);
  payload.write("Exif\0\0II*\0", 0, "latin1");
  payload.writeUInt32LE(8, 10); // the first directory follows the header
  payload.writeUInt16LE(1, 14);
  payload.writeUInt16LE(0x0112, 16);
  payload.writeUInt16LE(3, 18); // SHORT
  payload.writeUInt32LE(1, 20);
  payload.writeUInt16LE(orientation, 24);
  const length = payload.length + 2;
  return Buffer.concat([Buffer.from([0xff, 0xe1, length >> 8, length & 0xff]), payload]);
}

// The sample photos and one portrait photo stored on its side (the birch wood turned a quarter
// anticlockwise, tagged to be turned back), made once. The sunset photo carries what a camera
// writes, its position too; its description holds markup characters.
const portrait = "00-portrait.jpg";
const described = "01-sunset-hills.jpg";
const describedDescription = "Hills & fields at <dusk>";
let photosWithPortrait;
function samplePhotosWithPortrait() {
  if (photosWithPortrait) return photosWithPortrait;
  photosWithPortrait = path.join(workDir, "photos");
  fs.mkdirSync(photosWithPortrait);
  for (const name of samples) fs.copyFileSync(path.join(program, "Data", "Samples", name), path.join(photosWithPortrait, name));
  execFileSync("exiftool", ["-q", "-overwrite_original", "-Make=FUJIFILM", "-Model=X-T4",
                            "-DateTimeOriginal=2024:05:11 19:42:07", "-ExposureTime=1/250", "-FNumber=8", "-ISO=200",
                            "-FocalLength=23", "-LensModel=XF23mmF2 R WR", "-GPSLatitude=48.858370", "-GPSLatitudeRef=N",
                            "-GPSLongitude=2.294481", "-GPSLongitudeRef=E", `-XMP-dc:Description=${describedDescription}`,
                            path.join(photosWithPortrait, described)]);
  const upright = samples.find((name) => /birch/.test(name));
  const lying = execFileSync("convert", [path.join(photosWithPortrait, upright), "-rotate", "-90", "jpg:-"]);
  fs.writeFileSync(path.join(photosWithPortrait, portrait),
                   Buffer.concat([lying.subarray(0, 2), exifOrientationSegment(6), lying.subarray(2)]));
  return photosWithPortrait;
}

// Generates a 3 x 2 gallery of those photos (or of the folder photos) at Fixed Width width,
// copied into output, as generateGallery does; returns the path of its first page.
const generateWebGallery = (name, output, width, tail, { photos, edit } = {}) =>
  generateGallery(program, name, { photos: photos ?? samplePhotosWithPortrait(), output, width, tail, edit });

describe("a gallery with web copies in the browser", () => {
  let visit;
  let failedRequests = [];
  let output;

  before(async () => {
    output = path.join(workDir, "web");
    const printed = generateWebGallery("Web", output, 100, "ResizeCopies=1\r\nLongestSide=320\r\n");

    const page = await (await browser.newContext({ viewport: { width: 1100, height: 800 } })).newPage();
    page.on("requestfailed", (request) => failedRequests.push(request.url()));
    await page.goto(pathToFileURL(printed).href, { waitUntil: "load" });
    visit = await inspectPage(page, settings);
    const shot = await page.screenshot({ fullPage: true });
    fs.writeFileSync(path.join(testDir, "web-copies-page.png"), shot);
  });

  test("every cell shows its cell picture, loaded, and links its web copy", () => {
    assert.deepEqual(failedRequests, []);
    const cells = visit.images.filter((img) => img.inCell);
    assert.equal(cells.length, 6);
    for (const img of cells) {
      const name = path.basename(img.src);
      assert.ok(img.complete && img.naturalWidth > 0, `${name} loaded`);
      assert.equal(path.relative(output, pathOfUrl(img.src)), path.join("gallimgs", "cells", name));
      assert.ok(img.naturalWidth <= 2 * 100, `${name}: twice the width shown at most`);
      assert.ok(visit.links.some((href) => pathOfUrl(href) === path.join(output, "gallimgs", name)), `${name}: links its web copy`);
    }
  });

  test("the portrait photo stands upright, and its copy carries no Exif block", () => {
    const img = visit.images.find((i) => path.basename(i.src) === portrait);
    assert.ok(img, "the portrait photo is on page 1");
    assert.ok(img.naturalHeight > img.naturalWidth, "the cell picture is upright");
    assert.equal(img.renderedWidth, 100);
    assert.ok(img.renderedHeight > img.renderedWidth, `drawn ${img.renderedWidth} x ${img.renderedHeight}`);
    const copy = fs.readFileSync(path.join(output, "gallimgs", portrait));
    assert.equal(copy.indexOf("Exif"), -1);
  });
});

describe("a Modern gallery in the browser", () => {
  const portraitTitle = "Birch & < beech";
  let firstPageUrl;
  const errors = [];

  // Opens page 1 (or url) in a fresh page of the given viewport, collecting console errors.
  const openFirstPage = (width, height, { scale = 1, url = firstPageUrl } = {}) =>
    openPage(browser, url, { viewport: { width, height }, deviceScaleFactor: scale, errors, label: width });

  // Waits until the viewer is open and its opening animation (a third of a second) has ended,
  // after which keys act.
  async function viewerOpened(page) {
    await page.locator(".pswp--open").waitFor();
    await page.waitForTimeout(700);
  }
  // The address of the picture the viewer shows.
  async function shownPicture(page) {
    const img = page.locator('.pswp__item[aria-hidden="false"] img.pswp__img:not(.pswp__img--placeholder)');
    await img.waitFor({ state: "attached" });
    return img.evaluate((element) => element.src);
  }
  const counter = (page) => page.locator(".pswp__counter").textContent();
  const waitForCounter = (page, text) =>
    page.waitForFunction((expected) => document.querySelector(".pswp__counter")?.textContent === expected, text);
  // The picture links of a page of the gallery, read in a page of their own.
  async function pictureLinks(url) {
    const page = await (await browser.newContext()).newPage();
    await page.goto(url, { waitUntil: "load" });
    const links = await page.$$eval(".md-grid a[data-pswp-width]", (as) => as.map((a) => a.href));
    await page.context().close();
    return links;
  }

  before(() => {
    // The sample photos with the portrait photo, 3 x 2 at Fixed Width 300 with web copies, in the
    // Modern style; the portrait photo's typed title holds markup characters.
    fs.writeFileSync(path.join(program, "Data", "User", "Modern.dat"), `[${portrait}]\r\nTitle=${portraitTitle}\r\n`);
    const printed = generateWebGallery("Modern", path.join(workDir, "modern"), 300,
                                       "ResizeCopies=1\r\nLongestSide=1024\r\nPageStyle=modern\r\n");
    firstPageUrl = pathToFileURL(printed).href;
  });

  // Columns: two on a phone, the gallery's three on a wide screen, never fewer than two between.
  const layouts = [[390, 844, 3, 2], [640, 900, 1, 2], [1366, 900, 1, 3]];
  for (const [width, height, scale, columns] of layouts) {
    test(`at ${width} x ${height} nothing scrolls sideways and every picture is described and sized`, async () => {
      const page = await openFirstPage(width, height, { scale });
      const seen = await page.evaluate(() => ({
        scrollWidth: document.documentElement.scrollWidth,
        clientWidth: document.documentElement.clientWidth,
        columns: getComputedStyle(document.querySelector(".md-grid")).gridTemplateColumns.split(" ").length,
        images: [...document.querySelectorAll(".md-grid img")].map((img) => ({
          name: img.getAttribute("src").split("/").pop(),
          alt: img.getAttribute("alt"),
          width: img.getAttribute("width"),
          height: img.getAttribute("height"),
          right: img.getBoundingClientRect().right,
          top: img.getBoundingClientRect().top,
        })),
      }));
      if (width === 390) {
        // The grid from the page links above it, its lazy pictures loaded; one image pixel a CSS
        // pixel keeps the guide's picture small.
        await page.evaluate(() => window.scrollTo(0, document.querySelector(".md-pages").getBoundingClientRect().top - 16));
        await page.waitForFunction(() => [...document.querySelectorAll(".md-grid img")]
          .every((img) => img.getBoundingClientRect().top > innerHeight || img.complete));
        const shot = await page.screenshot({ scale: "css" });
        fs.writeFileSync(path.join(testDir, "modern-phone.png"), shot);
        if (process.env.PICTALON_GUIDE_MODERN_SCREENSHOT) fs.writeFileSync(process.env.PICTALON_GUIDE_MODERN_SCREENSHOT, shot);
      }
      await page.context().close();
      assert.ok(seen.scrollWidth <= seen.clientWidth, `laid out ${seen.scrollWidth} wide in ${seen.clientWidth}`);
      assert.equal(seen.columns, columns, "the gallery's columns where they fit, at least two");
      assert.equal(seen.images.length, 6);
      const perRow = seen.images.filter((img) => Math.abs(img.top - seen.images[0].top) < 1).length;
      assert.equal(perRow, columns, "pictures in the first row");
      for (const img of seen.images) {
        assert.ok(img.alt, `${img.name}: alt`);
        assert.match(img.width ?? "", /^\d+$/, `${img.name}: width`);
        assert.match(img.height ?? "", /^\d+$/, `${img.name}: height`);
        assert.ok(img.right <= seen.clientWidth, `${img.name}: inside the screen`);
      }
      const upright = seen.images.find((img) => img.name === portrait);
      assert.equal(upright.alt, portraitTitle, "the typed title, markup characters kept as text");
      assert.ok(Number(upright.height) > Number(upright.width), "the portrait photo is sized upright");
    });
  }

  test("a click opens the linked picture in the viewer; arrows, Escape and focus behave", async () => {
    const page = await openFirstPage(1366, 900);
    const links = await page.$$eval(".md-grid a[data-pswp-width]", (as) => as.map((a) => a.href));
    await page.locator(".md-grid a[data-pswp-width]").first().click();
    await viewerOpened(page);
    assert.equal(page.url(), firstPageUrl, "no page load");
    assert.equal(await shownPicture(page), links[0]);
    assert.equal(await page.getAttribute(".pswp", "role"), "dialog");
    assert.equal(await page.getAttribute(".pswp", "aria-label"), "Picture viewer");
    const viewerMenuPrevented = await page.evaluate(() => {
      const event = new MouseEvent("contextmenu", { bubbles: true, cancelable: true, button: 2 });
      document.querySelector('.pswp__item[aria-hidden="false"] img.pswp__img').dispatchEvent(event);
      return event.defaultPrevented;
    });
    assert.ok(viewerMenuPrevented, "the right-click script covers the viewer's picture");
    await page.keyboard.press("ArrowRight");
    await page.waitForFunction(
      (href) => [...document.querySelectorAll('.pswp__item[aria-hidden="false"] img.pswp__img')].some((i) => i.src === href),
      links[1]);
    await page.waitForTimeout(500);
    await page.keyboard.press("Escape");
    await page.locator(".pswp").waitFor({ state: "detached" });
    const focused = await page.evaluate(() => document.activeElement?.href);
    assert.equal(focused, links[1], "focus is on the link of the picture last shown");
    assert.equal(page.url(), firstPageUrl, "a picture of this page leaves the visitor on it");

    // Back in the browser closes the viewer and stays on the page.
    await page.locator(".md-grid a[data-pswp-width]").nth(2).click();
    await viewerOpened(page);
    await page.goBack();
    await page.locator(".pswp").waitFor({ state: "detached" });
    assert.equal(page.url(), firstPageUrl);
    await page.context().close();
  });

  test("the viewer goes through the whole gallery, stops at its ends and closes on the picture's page", async () => {
    const secondPageUrl = firstPageUrl.replace(/gallery1\.html$/, "gallery2.html");
    const [first, second] = [await pictureLinks(firstPageUrl), await pictureLinks(secondPageUrl)];
    const total = first.length + second.length;
    assert.equal(total, samples.length + 1, "two pages hold every photo");

    const page = await openFirstPage(1366, 900);
    await page.locator(".md-grid a[data-pswp-width]").last().click();
    await viewerOpened(page);
    assert.equal(await counter(page), `${first.length} / ${total}`);
    assert.equal(await shownPicture(page), first.at(-1));
    await page.keyboard.press("ArrowRight");
    await waitForCounter(page, `${first.length + 1} / ${total}`);
    assert.equal(await shownPicture(page), second[0], "the first picture of page 2 follows the last of page 1");

    // The download link names the picture shown, and it is the picture linked.
    const download = page.locator(".pswp__button--md-download");
    assert.equal(await download.evaluate((a) => a.href), second[0]);
    assert.equal(await download.getAttribute("download"), decodeURIComponent(second[0].split("/").pop()));
    assert.equal(await download.getAttribute("aria-label"), "Download picture");

    // Closing on a picture of page 2 leads there, at its cell; Back returns to page 1.
    await page.waitForTimeout(500);
    await page.keyboard.press("Escape");
    await page.waitForURL(/gallery2\.html#pic\d+$/);
    const anchor = new URL(page.url()).hash.slice(1);
    assert.equal(await page.locator(`#${anchor} a[data-pswp-width]`).evaluate((a) => a.href), second[0]);
    await page.goBack();
    await page.waitForURL(firstPageUrl);

    // Opened on page 2 it counts the whole gallery too, and stops at the last picture.
    await page.goto(secondPageUrl, { waitUntil: "load" });
    await page.locator(".md-grid a[data-pswp-width]").last().click();
    await viewerOpened(page);
    assert.equal(await counter(page), `${total} / ${total}`);
    await page.keyboard.press("ArrowRight");
    await page.waitForTimeout(700);
    assert.equal(await counter(page), `${total} / ${total}`, "no way round to the first");
    assert.equal(await shownPicture(page), second.at(-1));
    await page.context().close();
  });

  test("the slideshow advances, pauses by key and waits while the pointer is on a control", async () => {
    const page = await openFirstPage(1366, 900);
    await page.locator(".md-grid a[data-pswp-width]").first().click();
    await viewerOpened(page);
    const button = page.locator(".pswp__button--md-slideshow");
    assert.equal(await button.getAttribute("aria-label"), "Start slideshow (P)");
    await button.click();
    assert.equal(await button.getAttribute("aria-label"), "Pause slideshow (P)");
    // The pointer on the button holds the slideshow; away from it, the next picture comes.
    await page.waitForTimeout(5000);
    assert.match(await counter(page), /^1 \//, "the pointer on a control holds it");
    await page.mouse.move(683, 450);
    await page.waitForFunction(() => /^2 \//.test(document.querySelector(".pswp__counter")?.textContent), null,
                               { timeout: 30000 });
    await page.keyboard.press("p");
    assert.equal(await button.getAttribute("aria-label"), "Start slideshow (P)");
    const paused = await counter(page);
    await page.waitForTimeout(5000);
    assert.equal(await counter(page), paused, "a paused slideshow stays");
    await page.context().close();
  });

  test("the information panel shows the camera and the time taken as text, never the position", async () => {
    const page = await openFirstPage(1366, 900);
    await page.locator(`.md-grid a[data-pswp-width][href$="/${described}"]`).click();
    await viewerOpened(page);
    const button = page.locator(".pswp__button--md-info-button");
    const panel = page.locator("#md-info-panel");
    assert.equal(await panel.isVisible(), false, "closed until asked for");
    await page.keyboard.press("i");
    await panel.waitFor({ state: "visible" });
    assert.equal(await button.getAttribute("aria-expanded"), "true");
    const seen = await panel.evaluate((element) => ({
      text: element.innerText,
      elements: [...element.querySelectorAll("*")].map((e) => e.localName).sort().join(" "),
      taken: element.querySelector("time")?.dateTime,
    }));
    for (const shown of ["FUJIFILM X-T4", "2024-05-11 19:42", "XF23mmF2 R WR", "1/250 s", "f/8", describedDescription])
      assert.ok(seen.text.includes(shown), `${shown} in: ${seen.text}`);
    assert.equal(seen.taken, "2024-05-11T19:42");
    assert.equal(seen.elements, "dd dd dd dd dd dl dt dt dt dt dt time", "the description's markup stays text");
    // Neither the panel nor the list of pictures a visitor can fetch holds the position.
    const list = fs.readFileSync(path.join(workDir, "modern", "gallery-list.js"), "utf8");
    for (const text of [seen.text, list])
      assert.doesNotMatch(text, /\b48(\.8|°|\s*deg)|\b2(\.29|°|\s*deg)|GPS|latitude|longitude/i);

    const axe = requirePackage("axe-core");
    await page.addScriptTag({ content: axe.source });
    const violations = await page.evaluate(async () =>
      (await window.axe.run(document, { preload: false })).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
    assert.deepEqual(violations, [], "with the panel open");
    if (process.env.PICTALON_GUIDE_VIEWER_SCREENSHOT)
      fs.writeFileSync(process.env.PICTALON_GUIDE_VIEWER_SCREENSHOT, await page.screenshot());

    await button.click();
    await panel.waitFor({ state: "hidden" });
    assert.equal(await button.getAttribute("aria-expanded"), "false");
    await button.click();
    await panel.waitFor({ state: "visible" });
    await page.context().close();
  });

  test("the viewer speaks the page's language", async () => {
    const german = path.join(path.dirname(fileURLToPath(firstPageUrl)), "de.html");
    fs.writeFileSync(german, fs.readFileSync(fileURLToPath(firstPageUrl), "utf8").replace('<html lang="en">', '<html lang="de-AT">'));
    const page = await openFirstPage(1366, 900, { url: pathToFileURL(german).href });
    await page.locator(".md-grid a[data-pswp-width]").first().click();
    await viewerOpened(page);
    assert.equal(await page.getAttribute(".pswp", "aria-label"), "Bildbetrachter");
    assert.equal(await page.getAttribute(".pswp__button--close", "aria-label"), "Schlie\u00dfen (Esc)");
    assert.equal(await page.getAttribute(".pswp__button--md-slideshow", "aria-label"), "Diashow starten (P)");
    assert.equal(await page.getAttribute(".pswp__button--md-download", "aria-label"), "Bild herunterladen");
    await page.context().close();
    fs.rmSync(german);
  });

  test("axe-core finds no violation, on either page", async () => {
    const axe = requirePackage("axe-core");
    const page = await openFirstPage(1366, 900);
    for (const url of [firstPageUrl, firstPageUrl.replace(/gallery1\.html$/, "gallery2.html")]) {
      await page.goto(url, { waitUntil: "load" });
      await page.addScriptTag({ content: axe.source });
      const violations = await page.evaluate(async () =>
        (await window.axe.run(document, { preload: false })).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
      assert.deepEqual(violations, [], url);
    }
    await page.context().close();
  });

  test("the console shows no errors and no request fails", () => {
    assert.deepEqual(errors, []);
  });
});

// An XMP APP1 segment that gives a photo its own title, as a photo from elsewhere may carry.
function xmpTitleSegment(title) {
  const escaped = title.replace(/&/g, "&amp;").replace(/</g, "&lt;").replace(/>/g, "&gt;");
  const payload = Buffer.concat([
    Buffer.from("http://ns.adobe.com/xap/1.0/\0", "latin1"),
    Buffer.from("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>" +
                "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/'><dc:title><rdf:Alt>" +
                `<rdf:li xml:lang='x-default'>${escaped}</rdf:li></rdf:Alt></dc:title></rdf:Description>` +
                "</rdf:RDF></x:xmpmeta>", "utf8"),
  ]);
  const length = payload.length + 2;
  return Buffer.concat([Buffer.from([0xff, 0xe1, length >> 8, length & 0xff]), payload]);
}

describe("a Modern gallery of hostile titles and odd names in the browser", () => {
  const hostile = `<img src=x onerror="document.title='PWNED'">`;
  const galleryTitle = "Tom & Jerry";
  const pictures = ".md-cell > a img, .md-cell > img"; // not a picture a typed title holds
  let server;
  const serverRequests = [];
  let firstPageUrl;
  let names;
  let output;

  before(async () => {
    // A server on this machine that no page may ask anything of: one photo's name is made to
    // lead a srcset there.
    server = http.createServer((request, response) => {
      serverRequests.push(request.url);
      response.end();
    });
    await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
    const port = server.address().port;

    // Sample photos under odd names, the first two with their own hostile or bracketed titles.
    const photos = path.join(workDir, "odd-photos");
    fs.mkdirSync(photos);
    names = ["Paris, France.jpg", "a b.jpg", "100%.jpg", "#1.jpg", `x, http:127.0.0.1:${port}, .jpg`, "Z\u00fcrich (1).jpg"];
    const titles = [hostile, "<Untitled>"];
    names.forEach((name, i) => {
      const photo = fs.readFileSync(path.join(program, "Data", "Samples", samples[i]));
      const own = titles[i] ? [photo.subarray(0, 2), xmpTitleSegment(titles[i]), photo.subarray(2)] : [photo];
      fs.writeFileSync(path.join(photos, name), Buffer.concat(own));
    });
    // The third photo's typed title is the hostile one as the review window types a photo's own
    // title: its markup characters as character references. The fourth's is the user's own
    // markup, whose script runs on the page as typed, once, and never again in the viewer.
    const typed = "&lt;img src=x onerror=&quot;document.title='PWNED'&quot;&gt;";
    const ownMarkup = `<i>Mine</i><img src="data:," onerror="window.typedRuns = (window.typedRuns || 0) + 1">`;
    fs.writeFileSync(path.join(program, "Data", "User", "Odd.dat"),
                     `[${names[2]}]\r\nTitle=${typed}\r\n[${names[3]}]\r\nTitle=${ownMarkup}\r\n`);

    output = path.join(workDir, "odd");
    // At Fixed Width 150 the sample photos' web copies are wider than a phone at scale 3 needs.
    const printed = generateWebGallery("Odd", output, 150,
                                       "ResizeCopies=1\r\nLongestSide=1024\r\nPageStyle=modern\r\nPhotoCaptions=1\r\n", {
      photos,
      edit: (record) => {
        setSlot(record, 0, "Tom &amp; Jerry");
        record[4377] = 0; // links on captions only, as a New Gallery has it
        record[4378] = 1;
      },
    });
    firstPageUrl = pathToFileURL(printed).href;
  });

  after(() => server?.close());

  test("at 390 x 844, scale 3: no script runs, captions are text, every picture loads from the site", async () => {
    const context = await browser.newContext({ viewport: { width: 390, height: 844 }, deviceScaleFactor: 3 });
    const page = await context.newPage();
    const requests = [];
    const problems = [];
    page.on("request", (request) => requests.push(request.url()));
    page.on("pageerror", (error) => problems.push(String(error)));
    page.on("requestfailed", (request) => {
      const reason = request.failure()?.errorText;
      if (reason !== "net::ERR_ABORTED") problems.push(`failed ${request.url()} ${reason}`);
    });
    await page.goto(firstPageUrl, { waitUntil: "load" });
    // Every picture, the lazy ones too, loaded and shown.
    for (const img of await page.$$(pictures)) await img.scrollIntoViewIfNeeded();
    await page.waitForFunction((selector) => [...document.querySelectorAll(selector)].every((img) => img.complete), pictures);
    await page.evaluate(() => window.scrollTo(0, 0));
    fs.writeFileSync(path.join(testDir, "odd-names-phone.png"), await page.screenshot({ fullPage: true }));

    const seen = await page.evaluate((selector) => ({
      title: document.title,
      images: [...document.querySelectorAll(selector)].map((img) => ({
        src: img.getAttribute("src"),
        current: img.currentSrc,
        naturalWidth: img.naturalWidth,
        renderedWidth: img.getBoundingClientRect().width,
        copyWidth: Number(img.closest("a")?.dataset.pswpWidth),
        caption: img.closest("figure").querySelector("figcaption")?.textContent,
      })),
      injected: document.querySelectorAll("figcaption img:not([src^='data:']), figcaption untitled").length,
    }), pictures);
    assert.equal(seen.title, galleryTitle, "the typed title as its text, and no script changed it");
    assert.equal(seen.injected, 0, "no caption holds elements made from a title");
    assert.equal(seen.images.length, names.length);
    // Each picture as wide as the screen needs: at least twice its shown width, at most three
    // times it and one step of the candidates' widths (about 1.25) more; a WebP candidate, or the
    // web copy where none is wide enough.
    let webp = 0;
    for (const img of seen.images) {
      const candidate = path.relative(path.join(output, "gallimgs"), pathOfUrl(img.current)).split(path.sep);
      const copy = names.find((n) => candidate.length === 1 && candidate[0] === n);
      const name = copy ?? names.find((n) => candidate.length === 2 && candidate[1] === `${n}.webp`);
      assert.ok(name, `${img.src}: a WebP candidate or the web copy, got ${img.current}`);
      assert.ok(img.naturalWidth > 0, `${name} loaded`);
      const taken = copy ? img.copyWidth : Number(candidate[0].replace(/^w/, ""));
      assert.ok(taken >= 2 * img.renderedWidth && taken <= 3 * img.renderedWidth * 1.3,
                `${name}: ${taken} pixels for ${img.renderedWidth} shown`);
      if (!copy) ++webp;
    }
    assert.ok(webp >= seen.images.length / 2, `${webp} pictures in WebP`);
    const captions = seen.images.map((img) => img.caption);
    assert.ok(captions.includes(`Title: ${hostile}`), "the photo's own hostile title is shown as text");
    assert.ok(captions.includes("Title: <Untitled>"), "a bracketed title is shown as text");
    assert.equal(captions.filter((c) => c === `Title: ${hostile}`).length, 2, "own title and typed references alike");

    const typedRuns = () => page.evaluate(() => window.typedRuns);
    assert.equal(await typedRuns(), 1, "the user's own markup runs once on the page");

    // The viewer on each titled picture: opened by a tap on the picture, its caption as text.
    for (const title of [hostile, "<Untitled>", "Mine"]) {
      const figure = page.locator("figure.md-cell", { hasText: `Title: ${title}` }).first();
      await figure.locator(":scope > a img").click();
      await page.locator(".pswp--open").waitFor();
      await page.waitForFunction((text) => document.querySelector(".md-caption")?.textContent === text, `Title: ${title}`);
      assert.equal(await page.evaluate(() => document.querySelectorAll(".md-caption *").length), 0);
      assert.equal(await page.title(), galleryTitle);
      assert.equal(await typedRuns(), 1, "the viewer's caption runs nothing again");
      await page.waitForTimeout(700); // the opening animation, before Escape acts
      if (title === hostile) fs.writeFileSync(path.join(testDir, "odd-names-viewer.png"), await page.screenshot());
      await page.keyboard.press("Escape");
      await page.locator(".pswp").waitFor({ state: "detached" });
    }
    assert.equal(await page.title(), galleryTitle);
    await context.close();

    assert.deepEqual(problems, []);
    assert.deepEqual(requests.filter((url) => !/^(file|data):/.test(url)), [], "nothing from another server");
    assert.deepEqual(requests.filter((url) => /\/x$/.test(url)), [], "no picture of a title's markup");
    assert.deepEqual(serverRequests, []);
  });

  test("a caption's link opens the viewer too, on its own picture", async () => {
    const page = await (await browser.newContext({ viewport: { width: 1366, height: 900 } })).newPage();
    await page.goto(firstPageUrl, { waitUntil: "load" });
    const caption = page.locator("figcaption a").nth(1);
    const href = await caption.evaluate((a) => a.href);
    await caption.click();
    await page.locator(".pswp--open").waitFor();
    const shown = page.locator('.pswp__item[aria-hidden="false"] img.pswp__img:not(.pswp__img--placeholder)');
    await shown.waitFor({ state: "attached" });
    assert.equal(await shown.evaluate((img) => img.src), href);
    assert.equal(page.url(), firstPageUrl, "no page load");
    await page.context().close();
  });
});
