// Serves the browser build (build/web/page) on this machine only, for a person
// (`make web-serve`) and for the browser test. `node web/serve.mjs [PORT] [DIR]`;
// port 0 picks a free one. The address is printed once listening.
//
// Every answer carries an ETag (a hash of the file) and `Cache-Control:
// no-cache`: the browser keeps its copy and asks each time whether it still
// holds, and the answer to a copy that does is a bodyless 304. Text, scripts,
// WebAssembly and the packaged data go gzipped to a browser that takes gzip.
import { createServer } from 'node:http';
import { createHash } from 'node:crypto';
import { readFile, stat } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';
import { gzipSync } from 'node:zlib';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.txt': 'text/plain; charset=utf-8',
};
// PNG (and the Ogg sounds inside glowwood.data, which gzip still shrinks a
// little with the scenes around them) are the only kinds sent as they are.
const COMPRESSED = new Set(['.png']);

// Whether `accept` (an Accept-Encoding header) takes gzip.
export function takesGzip(accept) {
  return (accept || '').split(',').some((part) => {
    const [name, ...params] = part.trim().split(';').map((s) => s.trim());
    if (name !== 'gzip' && name !== '*') return false;
    const q = params.find((p) => p.startsWith('q='));
    return !q || Number(q.slice(2)) > 0;
  });
}

// Whether a request's If-None-Match names this ETag.
export function matchesEtag(ifNoneMatch, etag) {
  if (!ifNoneMatch) return false;
  if (ifNoneMatch.trim() === '*') return true;
  return ifNoneMatch.split(',').some((t) => t.trim().replace(/^W\//, '') === etag);
}

// A server for the files under `root`; resolves to { server, url, stats } once
// it listens. `stats.bytes` counts the body bytes sent (what the network
// carried, compressed where it was), `stats.requests` the answers.
export function serve(root, port = 0, host = '127.0.0.1') {
  const base = resolve(root);
  const stats = { bytes: 0, requests: 0 };
  // One read, hash and compression per file version (its size and time).
  const cache = new Map();
  async function load(file) {
    const info = await stat(file);
    if (!info.isFile()) throw new Error('not a file');
    const key = `${info.size}:${info.mtimeMs}`;
    const hit = cache.get(file);
    if (hit && hit.key === key) return hit;
    const body = await readFile(file);
    const entry = {
      key,
      body,
      etag: `"${createHash('sha256').update(body).digest('base64url').slice(0, 27)}"`,
      gzipped: COMPRESSED.has(extname(file)) ? null : gzipSync(body, { level: 9 }),
    };
    cache.set(file, entry);
    return entry;
  }
  const server = createServer(async (req, res) => {
    stats.requests += 1;
    let path;
    try {
      path = decodeURIComponent(new URL(req.url, 'http://x').pathname);
    } catch {
      res.writeHead(400).end('bad address');
      return;
    }
    if (path.endsWith('/')) path += 'index.html';
    // Only files inside the folder: ".." never leaves it.
    const file = normalize(join(base, path));
    if (file !== base && !file.startsWith(base + sep)) {
      res.writeHead(403).end('outside the page');
      return;
    }
    let entry;
    try {
      entry = await load(file);
    } catch {
      res.writeHead(404).end('not found');
      return;
    }
    const headers = {
      'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache',
      ETag: entry.etag,
      Vary: 'Accept-Encoding',
    };
    if (matchesEtag(req.headers['if-none-match'], entry.etag)) {
      res.writeHead(304, headers).end();
      return;
    }
    let body = entry.body;
    if (entry.gzipped && entry.gzipped.length < body.length &&
        takesGzip(req.headers['accept-encoding'])) {
      body = entry.gzipped;
      headers['Content-Encoding'] = 'gzip';
    }
    headers['Content-Length'] = body.length;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') {
      res.end();
      return;
    }
    stats.bytes += body.length;
    res.end(body);
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: p } = server.address();
      ok({ server, url: `http://${host}:${p}/`, stats });
    });
  });
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const here = fileURLToPath(new URL('.', import.meta.url));
  const port = Number(process.argv[2] ?? 8080);
  const dir = process.argv[3] ?? join(here, '..', 'build', 'web', 'page');
  if (!Number.isInteger(port) || port < 0 || port > 65535) {
    console.error(`web/serve.mjs: "${process.argv[2]}" is not a port number`);
    process.exit(2);
  }
  serve(dir, port).then(({ url }) => console.log(`glowwood: the game is at ${url}`), (e) => {
    console.error(`web/serve.mjs: cannot listen on port ${port}: ${e.message}`);
    process.exit(1);
  });
}
