// Completes the web build's page folder after the link:
//   node finish_page.mjs APP_DIR WEB_SOURCES ICON_DIR REPO_ROOT
// - the manifest, the icons, the audio worklet and the notices beside the page;
// - the page told its download size (for its loading bar) and the files it
//   fetches after its first frame (the build put them under APP_DIR/assets);
// - the service worker, its cache named by a hash of every file it caches;
// - gzip and brotli copies (Debian's gzip and brotli) for servers that send them.
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import fs from 'node:fs';
import path from 'node:path';

const [appDir, webSources, iconDir, repoRoot] = process.argv.slice(2);
if (!repoRoot) {
    console.error('usage: finish_page.mjs APP_DIR WEB_SOURCES ICON_DIR REPO_ROOT');
    process.exit(2);
}

const PAGE = 'calculator.html';
const DOWNLOADS = ['calculator.wasm', 'calculator.data'];  // what the loading bar counts
const COMPRESSED = /\.(html|js|wasm|data|webmanifest)$/;
// Licence and notice files at the repository's root travel with the page.
const NOTICE = /^(LICENSE|LICENCE|COPYING|NOTICE|THIRD[-_]?PARTY)/i;

const inApp = (name) => path.join(appDir, name);
const copy = (from, name) => fs.copyFileSync(from, inApp(name));

copy(path.join(webSources, 'manifest.webmanifest'), 'manifest.webmanifest');
copy(path.join(webSources, 'audio_worklet.js'), 'calculator.worklet.js');
fs.mkdirSync(inApp('icons'), { recursive: true });
const icons = fs.readdirSync(iconDir).filter((name) => name.endsWith('.png')).sort();
for (const icon of icons) copy(path.join(iconDir, icon), path.join('icons', icon));
for (const entry of fs.readdirSync(repoRoot, { withFileTypes: true }))
    if (entry.isFile() && NOTICE.test(entry.name)) copy(path.join(repoRoot, entry.name), entry.name);

// Paths under `folder` of every file below it, with forward slashes.
const filesUnder = (folder) => (fs.existsSync(inApp(folder)) ? fs.readdirSync(inApp(folder), { withFileTypes: true }) : [])
    .flatMap((entry) => (entry.isDirectory() ? filesUnder(`${folder}/${entry.name}`) : [`${folder}/${entry.name}`]))
    .sort();
const lateFiles = filesUnder('assets');

const downloadBytes = DOWNLOADS.reduce((sum, name) => sum + fs.statSync(inApp(name)).size, 0);
const page = fs.readFileSync(inApp(PAGE), 'utf8');
fs.writeFileSync(inApp(PAGE), page.replace('__DOWNLOAD_BYTES__', String(downloadBytes))
                                  .replace('__LATE_FILES__', JSON.stringify(lateFiles)));

const cached = [PAGE, 'calculator.js', ...DOWNLOADS, ...lateFiles, 'calculator.worklet.js', 'manifest.webmanifest',
                ...icons.map((icon) => `icons/${icon}`)];
const hash = createHash('sha256');
for (const name of cached) hash.update(name).update('\0').update(fs.readFileSync(inApp(name)));
const worker = fs.readFileSync(path.join(webSources, 'service-worker.js'), 'utf8')
    .replace('__CACHE_NAME__', `calculator-${hash.digest('hex').slice(0, 16)}`)
    .replace('__CACHED_FILES__', JSON.stringify(cached));
fs.writeFileSync(inApp('service-worker.js'), worker);

for (const name of [...cached, 'service-worker.js'].filter((file) => COMPRESSED.test(file))) {
    execFileSync('gzip', ['-9', '-n', '-k', '-f', inApp(name)]);
    execFileSync('brotli', ['-q', '11', '-k', '-f', inApp(name)]);
}
