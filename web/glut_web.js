// What the browser's GLUT lacks or gets wrong, mended for the programs:
// - motion callbacks get the position of the event itself, not of the one before;
// - glutWarpPointer moves a virtual pointer: a click on the canvas locks the real pointer (Esc
//   releases it), and from then on only its movements count; unlocked, each move of the real
//   pointer moves the virtual one by as much. A warp recentres the virtual pointer, so a program
//   that warps to the middle after every move sees what it sees on a desktop.
// - WebGL has no default texture object: texture name 0 gets a real one, so an image uploaded
//   with nothing bound lands where the programs expect it.
mergeInto(LibraryManager.library, {
  $webPointer__deps: ['$GLUT', '$Browser', 'glutPostRedisplay', '$runtimeKeepalivePush',
                      '$runtimeKeepalivePop'],
  $webPointer: {
    x: 0, y: 0,            // the virtual pointer, in canvas pixels
    realX: null, realY: null, started: false,
    defaultTexture: null,

    // The position of a mouse event on the canvas, in canvas pixels.
    canvasPosition: function(event) {
      var canvas = Module['canvas'];
      var rect = canvas.getBoundingClientRect();
      return [(event.clientX - rect.left) * canvas.width / rect.width,
              (event.clientY - rect.top) * canvas.height / rect.height];
    },

    locked: function() {
      return document.pointerLockElement === Module['canvas'];
    },

    // Moves the virtual pointer by what the event tells; returns false when it did not move.
    follow: function(event) {
      var dx, dy;
      if (webPointer.locked()) {
        dx = event.movementX || 0;
        dy = event.movementY || 0;
      } else {
        var p = webPointer.canvasPosition(event);
        if (webPointer.realX === null) {
          // The first event places the virtual pointer; after a lock ends, moves count again
          // from the next event on.
          if (!webPointer.started) {
            webPointer.x = Math.round(p[0]);
            webPointer.y = Math.round(p[1]);
          }
        } else {
          dx = p[0] - webPointer.realX;
          dy = p[1] - webPointer.realY;
        }
        webPointer.realX = p[0];
        webPointer.realY = p[1];
      }
      var first = !webPointer.started;
      webPointer.started = true;
      if (dx === undefined) return first;
      webPointer.x = Math.round(webPointer.x + (dx || 0));
      webPointer.y = Math.round(webPointer.y + (dy || 0));
      return first || dx !== 0 || dy !== 0;
    },

    onMousemove: function(event) {
      if (!webPointer.follow(event)) return;
      var onCanvas = event.target == Module['canvas'] || webPointer.locked();
      if (GLUT.buttons == 0 && onCanvas && GLUT.passiveMotionFunc) {
        event.preventDefault();
        GLUT.saveModifiers(event);
        {{{ makeDynCall('vii', 'GLUT.passiveMotionFunc') }}}(webPointer.x, webPointer.y);
      } else if (GLUT.buttons != 0 && GLUT.motionFunc) {
        event.preventDefault();
        GLUT.saveModifiers(event);
        {{{ makeDynCall('vii', 'GLUT.motionFunc') }}}(webPointer.x, webPointer.y);
      }
    },

    scheduleRound: function() {
      if (GLUT.requestedAnimationFrame) return;
      if (!(GLUT.displayPending && GLUT.displayFunc) && !GLUT.idleFunc) return;
      GLUT.requestedAnimationFrame = true;
      // The program lives on while a round is due.
      runtimeKeepalivePush();
      Browser.requestAnimationFrame(function() {
        GLUT.requestedAnimationFrame = false;
        runtimeKeepalivePop();
        Browser.mainLoop.runIter(function() {
          if (GLUT.displayPending && GLUT.displayFunc) {
            GLUT.displayPending = false;
            {{{ makeDynCall('v', 'GLUT.displayFunc') }}}();
          }
          if (GLUT.idleFunc) {
            {{{ makeDynCall('v', 'GLUT.idleFunc') }}}();
          }
          webPointer.scheduleRound();
        });
      });
    },

    onClick: function() {
      var canvas = Module['canvas'];
      if (Module['pointerLockOnClick'] && !webPointer.locked() && canvas.requestPointerLock) {
        canvas.requestPointerLock();
      }
    },
  },

  // Installed before glutInit adds its listeners, so GLUT's own motion handler is never used.
  $webGlutMend__deps: ['$GLUT', '$webPointer'],
  $webGlutMend__postset: 'GLUT.onMousemove = webPointer.onMousemove;',
  $webGlutMend: {},

  glutWarpPointer__deps: ['$webPointer', '$webGlutMend'],
  glutWarpPointer__sig: 'vii',
  glutWarpPointer: function(x, y) {
    webPointer.x = x;
    webPointer.y = y;
  },

  // One round of the main loop per displayed frame, as on a desktop: the display pass when a
  // redisplay was asked for, then the idle callback. (The browser's GLUT runs the idle callback on
  // a timer of its own, several times per frame, so a key could come and go between two frames.)
  glutPostRedisplay__deps: ['$GLUT', '$Browser'],
  glutPostRedisplay__sig: 'v',
  glutPostRedisplay: function() {
    GLUT.displayPending = true;
    webPointer.scheduleRound();
  },

  glutIdleFunc__deps: ['$GLUT', '$webPointer'],
  glutIdleFunc__sig: 'vi',
  glutIdleFunc: function(func) {
    GLUT.idleFunc = func;
    webPointer.scheduleRound();
  },

  glutSwapBuffers__sig: 'v',
  glutSwapBuffers: function() {
    Module['framesDrawn']++;
    if (Module['framesDrawn'] == 1 && Module['onFirstFrame']) Module['onFirstFrame']();
  },

  glutCreateWindow__deps: ['$Browser', '$webPointer', '$webGlutMend'],
  glutCreateWindow__sig: 'ii',
  glutCreateWindow: function(name) {
    var contextAttributes = {
      antialias: ((GLUT.initDisplayMode & 0x0080 /*GLUT_MULTISAMPLE*/) != 0),
      depth: ((GLUT.initDisplayMode & 0x0010 /*GLUT_DEPTH*/) != 0),
      stencil: ((GLUT.initDisplayMode & 0x0020 /*GLUT_STENCIL*/) != 0),
      alpha: ((GLUT.initDisplayMode & 0x0008 /*GLUT_ALPHA*/) != 0),
      preserveDrawingBuffer: true
    };
    Module.ctx = Browser.createContext(Module['canvas'], true, true, contextAttributes);
    if (!Module.ctx) return 0;
    // Texture name 0 stands for a real texture object from the start.
    webPointer.defaultTexture = GLctx.createTexture();
    GL.textures[0] = webPointer.defaultTexture;
    GLctx.bindTexture(0x0DE1 /*GL_TEXTURE_2D*/, webPointer.defaultTexture);
    Module['canvas'].addEventListener('click', webPointer.onClick);
    // For the page: its on-screen keys act as held keys; it can stop a program to start
    // another (its GL context is released); it counts the frames drawn.
    Module['specialKey'] = function(key, down) {
      var func = down ? GLUT.specialFunc : GLUT.specialUpFunc;
      if (func) {{{ makeDynCall('viii', 'func') }}}(key, webPointer.x, webPointer.y);
    };
    Module['stopProgram'] = function() {
      GLUT.idleFunc = GLUT.displayFunc = GLUT.specialFunc = GLUT.specialUpFunc = null;
      GLUT.motionFunc = GLUT.passiveMotionFunc = GLUT.mouseFunc = null;
      window.removeEventListener('keydown', GLUT.onKeydown, true);
      window.removeEventListener('keyup', GLUT.onKeyup, true);
      window.removeEventListener('mousemove', GLUT.onMousemove, true);
      window.removeEventListener('mousedown', GLUT.onMouseButtonDown, true);
      window.removeEventListener('mouseup', GLUT.onMouseButtonUp, true);
      Module['canvas'].removeEventListener('click', webPointer.onClick);
      // The context goes at once: a browser keeps only a few, and a stopped program's
      // context would otherwise live on with the module's memory.
      var lose = GLctx.getExtension('WEBGL_lose_context');
      if (lose) lose.loseContext();
    };
    Module['framesDrawn'] = 0;
    document.addEventListener('pointerlockchange', function() { webPointer.realX = null; });
    return 1;
  },
});
