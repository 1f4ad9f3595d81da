// The native side of the web tests: a real program under the X display the test runs on
// (tools/with-display.sh), driven from outside with xdotool, its window captured with import.
import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((done) => setTimeout(done, ms));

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
    this.child = spawn(path.resolve(program), [], { cwd: this.folder, stdio: ['pipe', 'pipe', 'inherit'] });
    this.child.stdout.on('data', (chunk) => this.output.push(chunk));
    this.exited = new Promise((done) => this.child.on('exit', (code) => done(code)));
    this.child.stdin.end(input);
  }

  text() { return Buffer.concat(this.output).toString('latin1'); }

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
  }
}
