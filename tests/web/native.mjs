// The native side of the web tests: a real program under the X display the test runs on
// (tools/with-display.sh), driven from outside with xdotool, its window captured with import.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

// The native build's frame probe (tests/support/frame_probe.h), named by run.sh: preloaded into
// the program, it counts the frames it draws in a small file, so that a key can be held for as
// many frames on the desktop as in the page however slowly a loaded machine draws them.
const probeLibrary = process.env.VIEWERS_FRAME_PROBE_LIB;

export class NativeRun {
  // Starts program (a path) in a fresh folder holding the given files (name -> bytes or path).
  constructor(program, files, input = '') {
    this.folder = fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-native-'));
    for (const [name, content] of Object.entries(files)) {
      if (typeof content === 'string') fs.copyFileSync(content, path.join(this.folder, name));
      else fs.writeFileSync(path.join(this.folder, name), content);
    }
    this.program = program;
    this.output = [];
    const env = { ...process.env };
    if (probeLibrary && fs.existsSync(probeLibrary)) {
      this.probe = path.join(fs.mkdtempSync(path.join(os.tmpdir(), 'viewers-probe-')), 'block');
      fs.writeFileSync(this.probe, Buffer.alloc(64));
      env.VIEWERS_FRAME_PROBE = this.probe;
      env.LD_PRELOAD = probeLibrary + (env.LD_PRELOAD ? `:${env.LD_PRELOAD}` : '');
    }
    this.child = spawn(path.resolve(program), [], { cwd: this.folder, env, stdio: ['pipe', 'pipe', 'inherit'] });
    this.child.stdout.on('data', (chunk) => this.output.push(chunk));
    this.exited = new Promise((done) => this.child.on('exit', (code) => done(code)));
    this.child.stdin.end(input);
  }

  text() { return Buffer.concat(this.output).toString('latin1'); }

  // Frames the program has drawn (its buffer swaps); null without the probe.
  framesDrawn() {
    if (!this.probe) return null;
    const block = Buffer.alloc(8);
    const fd = fs.openSync(this.probe, 'r');
    try {
      fs.readSync(fd, block, 0, 8, 0);
    } finally {
      fs.closeSync(fd);
    }
    return Number(block.readBigInt64LE(0));
  }

  // Waits until the program has drawn `frames` frames in all (at once without the probe).
  async waitFrames(frames, ms = 60000) {
    for (let waited = 0; this.probe && this.framesDrawn() < frames; waited += 20) {
      if (waited > ms) throw new Error(`the native program drew ${this.framesDrawn()} of ${frames} frames`);
      await sleep(20);
    }
  }

  async waitForText(piece, ms = 20000) {
    for (let waited = 0; !this.text().includes(piece); waited += 50) {
      if (waited > ms) throw new Error(`native program never printed ${JSON.stringify(piece)}`);
      await sleep(50);
    }
  }

  xdotool(...args) {
    return execFileSync('xdotool', args.map(String), { timeout: 20000 }).toString().trim();
  }

  // The program's window: gridroute's has its own title, the others share one.
  async findWindow() {
    const title = path.basename(this.program) === 'gridroute' ? '^VoveZuradoz $' : '^camera class.s $';
    this.window = this.xdotool('search', '--sync', '--onlyvisible', '--pid', this.child.pid,
                               '--name', title).split('\n')[0];
    // Keys go to the window under the pointer: there is no window manager.
    this.xdotool('mousemove', '--window', this.window, 400, 400);
    await sleep(300);
  }

  async key(name, holdMs = 200) {
    this.xdotool('keydown', name);
    await sleep(holdMs);
    this.xdotool('keyup', name);
  }

  // Moves the pointer to (x, y) in the window.
  move(x, y) { this.xdotool('mousemove', '--window', this.window, x, y); }

  // The window's pixels, RGB, 800 x 800.
  capture() {
    return execFileSync('import', ['-window', this.window, '-depth', '8', 'rgb:-'], { maxBuffer: 1 << 24 });
  }

  async stop() {
    if (this.child.exitCode === null) this.child.kill('SIGTERM');
    await this.exited;
    fs.rmSync(this.folder, { recursive: true, force: true });
    if (this.probe) fs.rmSync(path.dirname(this.probe), { recursive: true, force: true });
  }
}
