/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
// A Modern gallery of a tree of folders (tail key Albums=1), made by pictgen from the sample
// photos with web copies, walked in headless Chromium from its first page: every page reached by
// its links, no broken picture or link, the viewer of an album going through that album's photos,
// cards two a row on a phone, and no accessibility violation.
//
// Environment (set by CTest, see CMakeLists.txt beside this file): as sample-gallery.test.mjs,
// and PICTALON_GUIDE_ALBUM_INDEX, PICTALON_GUIDE_ALBUM_PAGE, PICTALON_GUIDE_ALBUM_PHONE: when set,
// the screenshots of the root page with its cards, of an album page with its trail (both on a
// desktop) and of the root page on a phone are also written to these paths.
import { after, before, describe, test } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { generateGallery, launchChromium, makeProgramFolder, openPage, requirePackage, setSlot } from "./support.mjs";

// The tree: photos in the root; a year without photos of its own holding two albums, one of two
// pages, with a photo name in both; another album; an empty and a hidden folder; a link back up.
// Each photo: [path below the images folder, sample it is made of, time taken].
const tree = [
  ["01-sunset-hills.jpg", "01-sunset-hills.jpg", "2023:10:01 18:00:00"],
  ["02-poppy-meadow.jpg", "02-poppy-meadow.jpg", "2023:10:02 11:00:00"],
  ["2025/Spring Walk/03-lake-at-dawn.jpg", "03-lake-at-dawn.jpg", "2025:05:03 06:10:00"],
  ["2025/Spring Walk/04-northern-lights.jpg", "04-northern-lights.jpg", "2025:05:10 22:30:00"],
  ["2025/Spring Walk/05-birch-wood.jpg", "05-birch-wood.jpg", "2025:05:17 10:00:00"],
  ["2025/Spring Walk/06-desert-dunes.jpg", "06-desert-dunes.jpg", "2025:05:24 12:00:00"],
  ["2025/Spring Walk/07-ocean-waves.jpg", "07-ocean-waves.jpg", "2025:06:01 16:00:00"],
  ["2025/Spring Walk/08-autumn-glow.jpg", "08-autumn-glow.jpg", "2025:06:05 17:00:00"],
  ["2025/Spring Walk/09-hills-again.jpg", "01-sunset-hills.jpg", "2025:06:09 19:00:00"],
  ["2025/Zürich, Summer/05-birch-wood.jpg", "07-ocean-waves.jpg", "2025:07:14 09:00:00"],
  ["2025/Zürich, Summer/10-dunes.jpg", "06-desert-dunes.jpg", "2025:07:15 14:00:00"],
  ["Garden/11-poppies.jpg", "02-poppy-meadow.jpg", "2024:08:20 08:00:00"],
  ["Garden/12-autumn.jpg", "08-autumn-glow.jpg", "2024:09:02 15:00:00"],
  [".hidden/13-hidden.jpg", "03-lake-at-dawn.jpg", "2024:01:01 00:00:00"],
];
const albumPhotos = { "Spring Walk": 7, "Zürich, Summer": 2 };

let workDir;
let output;
let firstPage;
let browser;
const errors = [];

before(async () => {
  workDir = fs.mkdtempSync(path.join(os.tmpdir(), "pictalon-albums-"));
  const program = makeProgramFolder(workDir);

  const photos = path.join(workDir, "photos");
  for (const [name, sample, taken] of tree) {
    const target = path.join(photos, name);
    fs.mkdirSync(path.dirname(target), { recursive: true });
    fs.copyFileSync(path.join(program, "Data", "Samples", sample), target);
    execFileSync("exiftool", ["-q", "-overwrite_original", `-DateTimeOriginal=${taken}`, target]);
  }
  fs.mkdirSync(path.join(photos, "Empty"));
  fs.symlinkSync("../..", path.join(photos, "2025", "Spring Walk", "up"));

  // The sample gallery's settings with texts of its own and no back link, 3 x 2 at Fixed Width
  // 240, web copies, ordered by time taken.
  output = path.join(workDir, "site");
  const printed = generateGallery(program, "Tree", {
    photos,
    output,
    width: 240,
    tail: "ResizeCopies=1\r\nLongestSide=1024\r\nPageStyle=modern\r\nOrder=date\r\nAlbums=1\r\n",
    edit: (record) => {
      setSlot(record, 0, "Our Photos");
      setSlot(record, 256, "Our walks and travels, a folder for each year and each trip.");
      for (const offset of [512, 768, 1024, 1280, 4096]) setSlot(record, offset, "");
    },
  });
  assert.equal(printed, path.join(output, "gallery1.html"), "pictgen prints the root's first page");
  firstPage = pathToFileURL(printed).href;
  browser = await launchChromium();
});

after(async () => {
  await browser?.close();
  if (workDir) fs.rmSync(workDir, { recursive: true, force: true });
});

const open = (url, width, height, scale = 1) =>
  openPage(browser, url, { viewport: { width, height }, deviceScaleFactor: scale, errors, label: url });

const htmlFiles = (folder) =>
  fs.readdirSync(folder, { recursive: true }).filter((name) => name.endsWith(".html")).map((name) => path.join(folder, name)).sort();

describe("a gallery of albums in the browser", () => {
  test("every page is reached from the root, with every picture loaded and every link leading to a file", async () => {
    const seen = new Set();
    const queue = [firstPage];
    const page = await open(firstPage, 1366, 900);
    while (queue.length > 0) {
      const url = queue.shift();
      if (seen.has(url)) continue;
      seen.add(url);
      await page.goto(url, { waitUntil: "load" });
      // Lazy pictures too: every one is asked for and must load.
      const pictures = await page.evaluate(async () => {
        for (const img of document.images) img.loading = "eager";
        await Promise.all([...document.images].map((img) => img.decode().catch(() => {})));
        return [...document.images].map((img) => ({ src: img.currentSrc, loaded: img.complete && img.naturalWidth > 0 }));
      });
      for (const picture of pictures) assert.ok(picture.loaded, `${url}: ${picture.src}`);
      const links = await page.$$eval("a[href]", (as) => as.map((a) => a.href).filter((href) => href.startsWith("file:")));
      for (const link of links) {
        const file = fileURLToPath(link.split("#")[0]);
        assert.ok(fs.existsSync(file), `${url}: ${link}`);
        if (file.endsWith(".html")) queue.push(pathToFileURL(file).href);
      }
    }
    assert.deepEqual([...seen].map((url) => fileURLToPath(url)).sort(), htmlFiles(output));
    // The root, the year, Garden, both pages of Spring Walk and Zürich's.
    assert.equal(seen.size, 6);
    await page.context().close();
  });

  test("cards in the order taken, with their counts and dates; the trail leads back up", async () => {
    const page = await open(firstPage, 1366, 900);
    const cards = () => page.$$eval(".md-album", (items) => items.map((item) => item.innerText.replace(/\s+/g, " ").trim()));
    assert.deepEqual(await cards(), ["Garden 2 photos 20 Aug 2024 – 2 Sep 2024", "2025 9 photos 3 May 2025 – 15 Jul 2025"]);
    await page.getByRole("link", { name: "2025", exact: true }).click();
    assert.deepEqual(await cards(), ["Spring Walk 7 photos 3 May 2025 – 9 Jun 2025", "Zürich, Summer 2 photos 14 Jul 2025 – 15 Jul 2025"]);
    await page.getByRole("link", { name: "Spring Walk", exact: true }).click();
    const trail = page.getByRole("navigation", { name: "Albums" });
    assert.equal((await trail.innerText()).replace(/\s+/g, " ").trim(), "Our Photos › 2025 › Spring Walk");
    assert.equal(await trail.locator('[aria-current="page"]').innerText(), "Spring Walk");
    if (process.env.PICTALON_GUIDE_ALBUM_PAGE)
      fs.writeFileSync(process.env.PICTALON_GUIDE_ALBUM_PAGE, await page.screenshot({ fullPage: true }));
    await trail.getByRole("link", { name: "Our Photos" }).click();
    assert.equal(page.url(), firstPage);
    if (process.env.PICTALON_GUIDE_ALBUM_INDEX)
      fs.writeFileSync(process.env.PICTALON_GUIDE_ALBUM_INDEX, await page.screenshot({ fullPage: true }));
    await page.context().close();
  });

  test("the viewer of an album goes through that album's photos only", async () => {
    for (const [album, count] of Object.entries(albumPhotos)) {
      const page = await open(firstPage, 1366, 900);
      await page.getByRole("link", { name: "2025", exact: true }).click();
      await page.getByRole("link", { name: album, exact: true }).click();
      await page.locator(".md-grid a[data-pswp-width]").first().click();
      await page.locator(".pswp--open").waitFor();
      await page.waitForFunction((text) => document.querySelector(".pswp__counter")?.textContent === text, `1 / ${count}`);
      await page.context().close();
    }
  });

  test("at 390 x 844, scale 3: two cards a row, nothing scrolls sideways", async () => {
    const page = await open(firstPage, 390, 844, 3);
    const layout = await page.evaluate(() => ({
      scrollWidth: document.documentElement.scrollWidth,
      cards: [...document.querySelectorAll(".md-album")].map((card) => card.getBoundingClientRect().toJSON()),
    }));
    assert.ok(layout.scrollWidth <= 390, `scroll width ${layout.scrollWidth}`);
    assert.equal(layout.cards.length, 2);
    assert.equal(layout.cards[0].top, layout.cards[1].top);
    for (const card of layout.cards) assert.ok(card.width > 120 && card.right <= 390, JSON.stringify(card));
    if (process.env.PICTALON_GUIDE_ALBUM_PHONE)
      fs.writeFileSync(process.env.PICTALON_GUIDE_ALBUM_PHONE, await page.screenshot());
    await page.context().close();
  });

  test("axe-core finds no violation on the root, the year and an album", async () => {
    const axe = requirePackage("axe-core");
    const page = await open(firstPage, 1366, 900);
    for (const link of [null, "2025", "Spring Walk"]) {
      if (link) await page.getByRole("link", { name: link, exact: true }).click();
      await page.addScriptTag({ content: axe.source });
      const violations = await page.evaluate(async () =>
        (await window.axe.run(document, { preload: false })).violations.map((v) => `${v.id}: ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`));
      assert.deepEqual(violations, [], page.url());
    }
    await page.context().close();
  });

  test("the console shows no errors and no request fails", () => {
    assert.deepEqual(errors, []);
  });
});
