// web/serve.mjs: ETags and 304s, gzip for those that take it, nothing outside
// the page's folder.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { gunzipSync } from 'node:zlib';
import { matchesEtag, serve, takesGzip } from '../../web/serve.mjs';

function get(url, headers = {}) {
  return new Promise((ok, fail) => {
    request(url, { headers }, (res) => {
      const chunks = [];
      res.on('data', (c) => chunks.push(c));
      res.on('end', () => ok({ status: res.statusCode, headers: res.headers,
        body: Buffer.concat(chunks) }));
    }).on('error', fail).end();
  });
}

test('the headers that decide gzip and 304', () => {
  const cases = [
    ['gzip, deflate, br', true], ['br;q=1, gzip;q=0.5', true], ['gzip;q=0', false],
    ['deflate', false], ['*', true], ['', false], [undefined, false],
  ];
  for (const [accept, want] of cases) assert.equal(takesGzip(accept), want, String(accept));
  const etag = '"abc"';
  for (const [header, want] of [['"abc"', true], ['W/"abc"', true], ['"x", "abc"', true],
    ['"abd"', false], ['*', true], [undefined, false]]) {
    assert.equal(matchesEtag(header, etag), want, String(header));
  }
});

test('files come gzipped with an ETag, and again as 304 while unchanged', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'glowwood-serve-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const text = 'glowwood '.repeat(2000);
  writeFileSync(join(root, 'index.html'), text);
  mkdirSync(join(root, 'icons'));
  writeFileSync(join(root, 'icons', 'i.png'), Buffer.alloc(500, 7));
  const { server, url, stats } = await serve(root);
  t.after(() => server.close());

  const plain = await get(url);
  assert.equal(plain.status, 200);
  assert.equal(plain.headers['content-encoding'], undefined);
  assert.equal(plain.body.toString(), text);
  assert.equal(plain.headers['cache-control'], 'no-cache');
  const etag = plain.headers.etag;
  assert.match(etag, /^"[A-Za-z0-9_-]{27}"$/);

  const zipped = await get(url, { 'Accept-Encoding': 'gzip' });
  assert.equal(zipped.headers['content-encoding'], 'gzip');
  assert.equal(gunzipSync(zipped.body).toString(), text);
  assert.ok(zipped.body.length < text.length / 20, `${zipped.body.length} bytes gzipped`);
  assert.equal(zipped.headers.etag, etag);

  const again = await get(url, { 'If-None-Match': etag, 'Accept-Encoding': 'gzip' });
  assert.equal(again.status, 304);
  assert.equal(again.body.length, 0);

  // Pictures go as they are; a changed file gets a new ETag.
  const icon = await get(`${url}icons/i.png`, { 'Accept-Encoding': 'gzip' });
  assert.equal(icon.headers['content-encoding'], undefined);
  assert.equal(icon.body.length, 500);
  writeFileSync(join(root, 'index.html'), text + '!');
  const changed = await get(url, { 'If-None-Match': etag });
  assert.equal(changed.status, 200);
  assert.notEqual(changed.headers.etag, etag);

  assert.equal(stats.bytes, text.length + zipped.body.length + 500 + text.length + 1);
  assert.equal((await get(`${url}..%2f..%2fetc%2fpasswd`)).status, 403);
  assert.equal((await get(`${url}missing.js`)).status, 404);
});
