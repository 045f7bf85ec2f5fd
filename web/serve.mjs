// Serves the browser build (build/web/page) on this machine only, for a person
// (`make web-serve`) and for the browser test. `node web/serve.mjs [PORT] [DIR]`;
// port 0 picks a free one. The address is printed once listening.
import { createServer } from 'node:http';
import { readFile } from 'node:fs/promises';
import { extname, join, normalize, resolve, sep } from 'node:path';
import { fileURLToPath } from 'node:url';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
};

// A server for the files under `root`; resolves to { server, url } once it listens.
export function serve(root, port = 0, host = '127.0.0.1') {
  const base = resolve(root);
  const server = createServer(async (req, res) => {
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
    try {
      const body = await readFile(file);
      res.writeHead(200, {
        'Content-Type': TYPES[extname(file)] || 'application/octet-stream',
        'Cache-Control': 'no-cache',
      });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404).end('not found');
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, host, () => {
      const { port: p } = server.address();
      ok({ server, url: `http://${host}:${p}/` });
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
