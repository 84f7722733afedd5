// The app offline: every file of the page is cached at install under a
// cache named by the build; a new build installs its own cache, takes over
// and deletes the old one. The build writes the two lines below.
const CACHE = '__CACHE_NAME__';
const FILES = __CACHED_FILES__;
const CACHE_PREFIX = 'calculator-';

self.addEventListener('install', (event) => {
  // 'reload': straight from the network, not an HTTP cache's older copy.
  event.waitUntil(caches.open(CACHE)
    .then((cache) => cache.addAll(FILES.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
  // Not waited for: a cache still open in a page is deleted once it closes.
  caches.keys().then((names) => Promise.all(names.filter((name) => name.startsWith(CACHE_PREFIX) && name !== CACHE)
                                                 .map((name) => caches.delete(name))));
});

// Cached files come from the cache; a visit to the folder itself gets the
// page. (caches.match looks without making a cache: a worker still running
// the old build must not bring its deleted cache back.)
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET') return;
  event.respondWith(caches.match(request, { cacheName: CACHE, ignoreSearch: true })
    .then((cached) => cached || (request.mode === 'navigate'
      ? fetch(request).catch(() => caches.match('calculator.html', { cacheName: CACHE }))
      : fetch(request))));
});
