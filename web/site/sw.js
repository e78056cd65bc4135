// Keeps the site after the first visit, so that it opens with no network.
// The build puts the site's files, a language's own files (kept once its
// reader has fetched them: nobody downloads a language they do not read)
// and a name that changes with their contents in the three lines below.
const cacheName = 'orbisk-@SITE_VERSION@';
const files = [@SITE_FILES@];
const languageFiles = new Set([@LANGUAGE_FILES@].map((file) => new URL(file, self.location).href));

// A new cache is filled from the server itself, past the browser's HTTP
// cache, which may still hold the previous build's files.
self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(cacheName)
    .then((cache) => cache.addAll(files.map((file) => new Request(file, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((name) => name !== cacheName).map((name) => caches.delete(name))))
    .then(() => self.clients.claim()));
});

// The cached copy first; the network only for what the cache lacks, a
// language's file kept as it arrives.
self.addEventListener('fetch', (event) => {
  if (event.request.method !== 'GET') return;
  event.respondWith(caches.open(cacheName).then((cache) => cache.match(event.request, { ignoreSearch: true })
    .then((cached) => cached || fetch(event.request).then((response) => {
      const url = new URL(event.request.url);
      if (response.ok && languageFiles.has(url.origin + url.pathname)) cache.put(url.origin + url.pathname, response.clone());
      return response;
    }))));
});
