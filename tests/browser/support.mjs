/* SPDX-FileCopyrightText: 2026 Pictalon developers */
/* SPDX-License-Identifier: GPL-3.0-or-later */
// What the browser tests share: the environment CTest sets (see CMakeLists.txt beside this file),
// the system's Chromium started headless through playwright-core, a program folder of the test's
// own with the sample gallery made in it, and pages opened with their errors collected.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import { createRequire } from "node:module";

export const env = (name) => {
  const value = process.env[name];
  if (!value) throw new Error(`${name} is not set; run this test through CTest`);
  return value;
};

// The folder holding node_modules; the tests write their screenshots here.
export const testDir = env("BROWSER_TEST_DIR");
// Loads the test's npm packages (playwright-core, axe-core) from that folder.
export const requirePackage = createRequire(path.join(testDir, "package.json"));

const chromiumPath = process.env.CHROMIUM || "/usr/bin/chromium";
// The flags that let Debian's Chromium run headless as root in a bare container.
const chromiumArgs = [
  "--no-sandbox",
  "--disable-gpu",
  "--no-first-run",
  "--disable-background-networking",
  "--disable-component-update",
  "--disable-sync",
];

export function launchChromium() {
  assert.ok(fs.existsSync(chromiumPath), `${chromiumPath} is missing: scripts/install-deps.sh test installs it`);
  const { chromium } = requirePackage("playwright-core");
  return chromium.launch({ executablePath: chromiumPath, args: chromiumArgs, headless: true });
}

// Lays out workDir/Pictalon as a private program folder, so that the generated pages and copies
// stay out of the build and the source: the built pictgen and engine, the build's data folders
// named (without its Data/User), and the sample gallery made in it. Returns the folder.
export function makeProgramFolder(workDir, folders = ["Data", "Templates"]) {
  const programDir = env("PICTALON_PROGRAM_DIR");
  const program = path.join(workDir, "Pictalon");
  fs.mkdirSync(program);
  for (const file of [env("PICTGEN"), env("PICTGEN_ENGINE")])
    fs.copyFileSync(file, path.join(program, path.basename(file)));
  fs.chmodSync(path.join(program, path.basename(env("PICTGEN"))), 0o755);
  for (const folder of folders)
    fs.cpSync(path.join(programDir, folder), path.join(program, folder), {
      recursive: true,
      filter: (source) => path.relative(path.join(programDir, "Data"), source) !== "User",
    });
  execFileSync(env("MAKE_SAMPLE_GALLERY"), [program], { stdio: "inherit" });
  return program;
}

// Stores text in a string slot of a settings record.
export function setSlot(record, offset, text) {
  const bytes = Buffer.from(text, "utf8");
  record[offset] = bytes.length;
  bytes.copy(record, offset + 1);
}

// Generates a 3 x 2 gallery of the folder photos at Fixed Width width, copied into output, with
// the sample gallery's texts and these tail lines, after edit has changed the settings record as
// it likes; its gallery file is program's Data/User/<name>.pgs. Returns the path of its first
// page, as pictgen prints it.
export function generateGallery(program, name, { photos, output, width, tail, edit }) {
  const record = Buffer.from(fs.readFileSync(path.join(program, "Data", "User", "Sample.pgs")));
  setSlot(record, 3328, photos);
  setSlot(record, 3840, output);
  record.writeInt32LE(3, 4352); // columns
  record.writeInt32LE(2, 4356); // rows
  record.writeInt32LE(width, 4360);
  record[4376] = 2; // Fixed Width
  record[4383] = 1; // copy the images
  edit?.(record);
  const gallery = path.join(program, "Data", "User", `${name}.pgs`);
  fs.writeFileSync(gallery, Buffer.concat([record, Buffer.from(`\r\n[Pictalon]\r\n${tail}`)]));
  return execFileSync(path.join(program, "pictgen"), [gallery], { encoding: "utf8" }).trim();
}

// Opens url in a page of a fresh browser context (contextOptions as Playwright takes them:
// viewport, deviceScaleFactor, ...) and collects into errors, each led by label, what the console
// reports as an error, the page's uncaught errors and the requests that fail.
export async function openPage(browser, url, { errors, label, ...contextOptions }) {
  const page = await (await browser.newContext(contextOptions)).newPage();
  page.on("console", (message) => {
    if (message.type() === "error") errors.push(`${label}: ${message.text()}`);
  });
  page.on("pageerror", (error) => errors.push(`${label}: ${error}`));
  // A request the test cuts short by closing the page (a neighbour the viewer loads ahead) is
  // no failure of the gallery.
  page.on("requestfailed", (request) => {
    const reason = request.failure()?.errorText;
    if (reason !== "net::ERR_ABORTED") errors.push(`${label}: failed ${request.url()} ${reason}`);
  });
  await page.goto(url, { waitUntil: "load" });
  return page;
}
