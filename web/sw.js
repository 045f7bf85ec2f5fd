// The page's service worker: it keeps every file of one build of the game in
// the browser's cache, so that the page starts without the network (a second
// visit, a phone offline, the app opened from the home screen).
//
// Written by cmake/web-sw.cmake: BUILD names the build (a hash of its files),
// FILES lists them. A new build is a new sw.js; the browser installs it beside
// the old one, which it replaces once no page uses the old one, and the old
// build's files are dropped then.
'use strict';

const BUILD = '@GLOWWOOD_BUILD@';
const CACHE = 'glowwood-' + BUILD;
const FILES = [
@GLOWWOOD_PRECACHE@];

self.addEventListener('install', (event) => {
  // The page has just fetched these files: asked again with `no-cache`, the
  // server answers 304 and the browser's own copies are kept, so a first visit
  // downloads each file once.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'no-cache' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('glowwood-') && k !== CACHE)
      .map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

// The build's own files come from the cache (a page address's "?replay=..."
// is the same page); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(caches.open(CACHE)
    .then((cache) => cache.match(request, { ignoreSearch: true }))
    .then((hit) => hit || fetch(request)));
});
