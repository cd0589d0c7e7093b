// The page's service worker. It keeps the game for offline play and shows the return reminders.
//
// Offline: every file of one build (the list and the version are written in when the page is
// built, app/web/finish_page.py) is stored in a cache named after the version, and the page's
// requests are answered from it, the network only for what it lacks. A build served later is a
// new version of this file, which the browser notices in the background: the new worker stores
// the new files while the old ones go on playing, and waits. The page, as it starts, tells a
// waiting worker to take over and loads itself again, so the new version is used from the next
// start on and a running game never mixes two builds' files.
//
// Reminders: phones let only a service worker show a notification (BrowserReminderScheduler
// hands them here while the page is open), and a click on one comes here. The click focuses the
// game's page and tells it which reminder it was, or opens the page with ?reminder=ID when it
// was closed.
var VERSION = /*ZUZOD_VERSION*/'';
var FILES = [/*ZUZOD_FILES*/];
var CACHE = 'zuzod-' + VERSION;

// The faces for Japanese, Chinese and Korean (fonts/) are fetched only by a player who speaks
// the language: each is kept as it passes, and a new version fetches again the faces the older
// one kept (this build's own, cut to its texts), so the player's language stays offline too.
function isFace(url) { return url.origin === self.location.origin && /\/fonts\/[^/]+\.otf$/.test(url.pathname); }

function facesKeptBefore() {
  return caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('zuzod-') === 0 && name !== CACHE;
    }).map(function (name) {
      return caches.open(name).then(function (cache) { return cache.keys(); });
    }));
  }).then(function (lists) {
    var urls = [];
    lists.forEach(function (requests) {
      requests.forEach(function (request) {
        if (isFace(new URL(request.url)) && urls.indexOf(request.url) < 0) urls.push(request.url);
      });
    });
    return urls;
  });
}

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    // Revalidated, not taken blindly from the HTTP cache: a file of another build never enters.
    return cache.addAll(FILES.map(function (file) { return new Request(file, { cache: 'no-cache' }); })).then(function () {
      // A face that cannot be had now is fetched again when the game asks for it.
      return facesKeptBefore().then(function (urls) {
        return Promise.all(urls.map(function (url) {
          return cache.add(new Request(url, { cache: 'no-cache' })).catch(function () {});
        }));
      });
    });
  }).then(function () {
    // The first worker of a page has no older one to wait for.
    if (!self.registration.active) return self.skipWaiting();
    return undefined;
  }));
});

self.addEventListener('message', function (event) {
  if (event.data === 'zuzod-take-over') self.skipWaiting();
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name.indexOf('zuzod-') === 0 && name !== CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var url = new URL(request.url);
  if (url.origin !== self.location.origin) return;
  // The page under any address options (?trace, ?reminder=ID) is the one page.
  var navigation = request.mode === 'navigate';
  event.respondWith(caches.open(CACHE).then(function (cache) {
    return cache.match(navigation ? './' : request, { ignoreSearch: navigation }).then(function (hit) {
      if (hit) return hit;
      if (!isFace(url)) return fetch(request);
      return fetch(request).then(function (response) {
        if (response.ok) return cache.put(request, response.clone()).then(function () { return response; }, function () { return response; });
        return response;
      });
    });
  }));
});

self.addEventListener('notificationclick', function (event) {
  event.notification.close();
  var id = String(event.notification.data || '');
  event.waitUntil(self.clients.matchAll({ type: 'window', includeUncontrolled: true }).then(function (pages) {
    for (var i = 0; i < pages.length; ++i) {
      pages[i].postMessage({ zuzodReminderOpened: id });
      if (pages[i].focus) return pages[i].focus();
      return undefined;
    }
    return self.clients.openWindow('./?reminder=' + encodeURIComponent(id));
  }));
});
