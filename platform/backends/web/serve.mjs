// A small static server for the web build's page folder (Node's standard
// library only): each file with its type, and its .br or .gz copy with its
// Content-Encoding when the browser accepts one. `web.sh serve` runs it; the
// browser test and the benchmark start it in-process with serveFolder.
//
//   node serve.mjs FOLDER [PORT] [HOST]
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { pathToFileURL } from 'node:url';

export const TYPES = {
    '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.mjs': 'text/javascript; charset=utf-8',
    '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.webmanifest': 'application/manifest+json',
    '.json': 'application/json', '.png': 'image/png', '.ogg': 'audio/ogg', '.txt': 'text/plain; charset=utf-8', '.md': 'text/plain; charset=utf-8',
};
// Best first: what the build writes beside each file.
const ENCODINGS = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];
const START_PAGE = 'calculator.html';

const isFile = (file) => fs.existsSync(file) && fs.statSync(file).isFile();

function accepted(request) {
    const header = String(request.headers['accept-encoding'] || '');
    return new Set(header.split(',').map((part) => part.split(';')[0].trim()).filter(Boolean));
}

// Every response is revalidated (no-cache), so a new build is seen at once;
// the service worker is what keeps the page offline.
export function serveFolder(folder, { port = 0, host = '127.0.0.1' } = {}) {
    const root = path.resolve(folder);
    const server = http.createServer((request, response) => {
        let name;
        try {
            name = path.normalize(decodeURIComponent(new URL(request.url, 'http://x').pathname));
        } catch {
            response.writeHead(400).end();
            return;
        }
        if (name === path.sep) {
            response.writeHead(302, { Location: START_PAGE }).end();
            return;
        }
        const file = path.join(root, name);
        if (!file.startsWith(root + path.sep) || !isFile(file)) {
            response.writeHead(404).end();
            return;
        }
        const headers = { 'Content-Type': TYPES[path.extname(file)] || 'application/octet-stream',
                          'Cache-Control': 'no-cache', Vary: 'Accept-Encoding' };
        const encodings = accepted(request);
        const encoding = ENCODINGS.find((option) => encodings.has(option.name) && isFile(file + option.suffix));
        const sent = encoding ? file + encoding.suffix : file;
        if (encoding) headers['Content-Encoding'] = encoding.name;
        headers['Content-Length'] = fs.statSync(sent).size;
        response.writeHead(200, headers);
        if (request.method === 'HEAD') response.end();
        else fs.createReadStream(sent).pipe(response);
    });
    return new Promise((resolve) => server.listen(port, host, () => resolve({
        url: `http://${host}:${server.address().port}`, close: () => server.close() })));
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
    const [folder, port = '8000', host = '127.0.0.1'] = process.argv.slice(2);
    if (!folder) {
        console.error('usage: serve.mjs FOLDER [PORT] [HOST]');
        process.exit(2);
    }
    const server = await serveFolder(folder, { port: Number(port), host });
    console.log(`Serving ${server.url}/${START_PAGE} (Ctrl-C stops)`);
}
