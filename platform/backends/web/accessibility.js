// The page's side of the app's accessible regions (linked in with --pre-js).
//
// Each frame the app publishes named regions of its screen in screen pixels:
// buttons (the keys) and live text (the display). This mirrors them as an
// invisible layer over the canvas for screen readers and keyboards: a
// <button> over each key, an aria-live="polite" element holding the live
// text. Activating a button (a screen reader's click, or Enter or Space while
// it has focus) sends the canvas the same press and release at the key's
// centre that a finger would, so the app's own key rules stay the only ones.
// The layer takes no pointer events: touches and clicks reach the canvas.
//
// Also: a short vibration on every press that lands on a button, and the
// clipboard for text the app asks to copy.
Module.accessibility = (function() {
    var KEY_FEEL_MILLISECONDS = 10;
    var layer = null;
    var live = null;
    var buttons = [];   // {element, region}, in the order published
    var regions = [];   // the last frame's, as the app sent them
    var pendingCopy = null;  // text the browser refused until the next gesture

    // The page's script may set up Module before the canvas element exists.
    function canvas() { return Module.canvas || document.getElementById('canvas'); }

    // The screen inside the canvas element, which shows it letterboxed
    // (object-fit: contain): its top-left corner and scale in CSS pixels.
    function screenBox() {
        var element = canvas();
        var rect = element.getBoundingClientRect();
        var scale = Math.min(rect.width / element.width, rect.height / element.height);
        return { left: rect.left + (rect.width - element.width * scale) / 2,
                 top: rect.top + (rect.height - element.height * scale) / 2, scale: scale };
    }

    function place(element, rect, box) {
        element.style.left = (box.left + rect.x * box.scale) + 'px';
        element.style.top = (box.top + rect.y * box.scale) + 'px';
        element.style.width = (rect.width * box.scale) + 'px';
        element.style.height = (rect.height * box.scale) + 'px';
    }

    function centre(rect) {
        var box = screenBox();
        return { x: box.left + (rect.x + rect.width / 2) * box.scale,
                 y: box.top + (rect.y + rect.height / 2) * box.scale };
    }

    function inside(point, rect) {
        return point.x > rect.x && point.x < rect.x + rect.width && point.y > rect.y && point.y < rect.y + rect.height;
    }

    // A press anywhere on the canvas, in screen pixels.
    function screenPoint(clientX, clientY) {
        var box = screenBox();
        return { x: (clientX - box.left) / box.scale, y: (clientY - box.top) / box.scale };
    }

    function feelPress(clientX, clientY) {
        if (!navigator.vibrate) return;
        var point = screenPoint(clientX, clientY);
        for (var i = 0; i < regions.length; ++i)
            if (regions[i].role === 'button' && inside(point, regions[i].screenRect)) {
                navigator.vibrate(KEY_FEEL_MILLISECONDS);
                return;
            }
    }

    function press(region) {
        var at = centre(region.screenRect);
        ['mousedown', 'mouseup'].forEach(function(type) {
            canvas().dispatchEvent(new MouseEvent(type, {
                clientX: at.x, clientY: at.y, button: 0, buttons: type === 'mousedown' ? 1 : 0,
                bubbles: true, cancelable: true, view: window }));
        });
    }

    function createLayer() {
        var style = document.createElement('style');
        style.textContent =
            '#accessible-layer { position: fixed; inset: 0; pointer-events: none; overflow: hidden; }' +
            '#accessible-layer > * { position: fixed; margin: 0; padding: 0; border: 0; background: transparent;' +
            '  color: transparent; font-size: 1px; pointer-events: none; overflow: hidden; white-space: nowrap; }' +
            '#accessible-layer > button:focus-visible { outline: 3px solid #fff; outline-offset: -3px;' +
            '  border-radius: 12px; }';
        document.head.appendChild(style);
        layer = document.createElement('div');
        layer.id = 'accessible-layer';
        document.body.appendChild(layer);
        window.addEventListener('resize', placeAll);
        canvas().addEventListener('mousedown', function(event) {
            if (event.button === 0) feelPress(event.clientX, event.clientY);
        }, true);
        canvas().addEventListener('touchstart', function(event) {
            var touch = event.changedTouches[0];
            if (touch && event.touches.length === 1) feelPress(touch.clientX, touch.clientY);
        }, { capture: true, passive: true });
        // A refused copy is tried again at the next gesture, which browsers count as leave to write.
        ['pointerup', 'touchend', 'keydown'].forEach(function(type) {
            window.addEventListener(type, function() {
                if (pendingCopy !== null) copy(pendingCopy);
            }, true);
        });
    }

    function placeAll() {
        var box = screenBox();
        buttons.forEach(function(button) { place(button.element, button.region.screenRect, box); });
        regions.forEach(function(region) { if (region.role === 'live' && live) place(live, region.screenRect, box); });
    }

    function sameButtons(next) {
        var named = next.filter(function(region) { return region.role === 'button'; });
        return named.length === buttons.length && named.every(function(region, i) {
            return region.name === buttons[i].region.name;
        });
    }

    // The elements go in reading order, row by row from the top, so that a
    // screen reader and the Tab key go through the keypad as it is seen.
    function rebuildButtons(next) {
        buttons.forEach(function(button) { button.element.remove(); });
        buttons = next.filter(function(region) { return region.role === 'button'; }).map(function(region) {
            var element = document.createElement('button');
            element.type = 'button';
            element.textContent = region.name;
            var button = { element: element, region: region };
            element.addEventListener('click', function() { press(button.region); });
            return button;
        });
        buttons.slice().sort(function(a, b) {
            return a.region.screenRect.y - b.region.screenRect.y || a.region.screenRect.x - b.region.screenRect.x;
        }).forEach(function(button) { layer.insertBefore(button.element, live); });
    }

    // The app's regions as its capture writes them (a JSON array).
    function update(json) {
        var next = JSON.parse(json);
        if (!layer) createLayer();
        if (!sameButtons(next)) rebuildButtons(next);
        next.filter(function(region) { return region.role === 'button'; }).forEach(function(region, i) {
            buttons[i].region = region;
        });
        var text = next.find(function(region) { return region.role === 'live'; });
        if (text && !live) {
            live = document.createElement('div');
            live.setAttribute('aria-live', 'polite');
            live.setAttribute('aria-atomic', 'true');
            layer.appendChild(live);
        }
        if (live) {
            live.hidden = !text;
            if (text && live.textContent !== text.text) live.textContent = text.text;
        }
        regions = next;
        placeAll();
    }

    function copy(text) {
        pendingCopy = null;
        if (!navigator.clipboard || !navigator.clipboard.writeText) return;
        navigator.clipboard.writeText(text).catch(function() { pendingCopy = text; });
    }

    return { update: update, copy: copy };
})();
